# Cross-building for arm64 on a Debian machine with multiarch (scripts/cross-arm64.sh sets
# it up): Debian's cross compilers, the :arm64 libraries, Qt's code generators from the
# machine's own Qt, and the arm64 programs (tests, test discovery) run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config reads the arm64 libraries' files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# moc, rcc and uic are the machine's own (Qt's host tools).
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# The emulator: -DODDWORD_QEMU=PATH for another (the cross script's check of it picks one
# that lets a program start another), else the machine's own.
find_program(ODDWORD_QEMU qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ODDWORD_QEMU})
# The package is for arm64.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64 CACHE STRING "")
