# The Debian packages of the build, in one place: scripts/setup.sh installs them all for a
# build on this machine, scripts/cross-arm64.sh the tools for this machine and the
# libraries for arm64. Sourced, not run.

# The sound module's libraries (cmake/AudioModule.cmake links exactly these): ALSA reaches
# the sound card or the sound server, libvorbisfile decodes the music. When the module's
# libraries change, this line changes with it.
audio_libraries=(libasound2-dev libvorbis-dev)

# What the program, its tools and its tests link against: for a cross build, the :ARCH ones.
target_libraries=(qt6-base-dev libgl-dev libfontconfig-dev libcurl4-openssl-dev libgtest-dev libgmock-dev "${audio_libraries[@]}")

# What runs on the build machine: compilers, CMake, Qt's code generators (moc, rcc, uic),
# the icon and typeface makers, the package tools.
build_tools=(cmake ninja-build g++ pkg-config ccache qt6-base-dev-tools python3-fonttools librsvg2-bin dpkg-dev file fonts-noto-cjk)

# What the tests check the build with on the build machine, a cross build's too: the
# package's validators, nginx for the house-ad files, the analysers of the readings check.
check_tools=(desktop-file-utils appstream lintian nginx-light mecab mecab-ipadic-utf8 kakasi)

# What the game loads at run time and what the tests run it under.
runtime_and_test_tools=(
  qt6-qpa-plugins fonts-noto-color-emoji
  "${check_tools[@]}"
  weston qt6-wayland
  xvfb dbus-daemon at-spi2-core python3-pyatspi
)

# Only for this machine's own build: the benchmarks' library and GoogleTest's sources.
native_only=(googletest libbenchmark-dev)
