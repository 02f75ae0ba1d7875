#pragma once
// What passes between the game and its fetch program (oddword-fetch, FetchProgram.cpp): the
// request on the program's command line, the outcome as one frame on its standard output.
// Plain C++, no Qt: the program includes it too, and starts in a few milliseconds because it
// loads libcurl and nothing of the game's.
//
// The frame: a fixed header, then the error text, then the body; nothing after it.
//   magic "OWF1" | outcome u8 | 3 zero bytes | status u32 | error length u32 | body length u64
// The fields are in the machine's own byte order: both ends run on the one machine.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::fetchframe {

// The options of the program's command line.
inline constexpr char kUrl[] = "--url";
// The most body bytes accepted; absent: no limit.
inline constexpr char kMaxBytes[] = "--max-bytes";
// Milliseconds from the program's start within which the request must have finished;
// absent: no deadline.
inline constexpr char kDeadlineMs[] = "--deadline-ms";
// A transfer that moves nothing for this long ends.
inline constexpr char kStallMs[] = "--stall-ms";
// All the header lines of one answer together.
inline constexpr char kMaxHeaderBytes[] = "--max-header-bytes";
// An origin a redirect may go to, as "scheme://host:port" (lower case, the port always
// written, an IPv6 host without its brackets); one option each; none: no redirect followed.
inline constexpr char kRedirectOrigin[] = "--redirect-origin";
// The game's process id: the program ends, unanswered, once its parent is gone.
inline constexpr char kParent[] = "--parent";

// What a request past its deadline fails with, on either side of the pipe.
inline constexpr char kTooLate[] = "not finished in the time allowed";

enum class Outcome : std::uint8_t {
    Answer = 1,    // a 2xx answer; the body is its body
    HttpError = 2, // an answer of status 400 or above; the body is its body
    Failed = 3,    // no usable answer (refused, cut off, timed out, redirected away); the error says why
};

inline constexpr std::size_t kHeaderBytes = 24;
// An error text is cut to this many bytes by the program and refused above it by the game.
inline constexpr std::uint32_t kMaxErrorBytes = 1024;

struct Header {
    Outcome outcome = Outcome::Failed;
    std::uint32_t status = 0;
    std::uint32_t errorBytes = 0;
    std::uint64_t bodyBytes = 0;
};

inline std::array<unsigned char, kHeaderBytes> encode(const Header& h)
{
    std::array<unsigned char, kHeaderBytes> out{};
    std::memcpy(out.data(), "OWF1", 4);
    out[4] = static_cast<unsigned char>(h.outcome);
    std::memcpy(out.data() + 8, &h.status, 4);
    std::memcpy(out.data() + 12, &h.errorBytes, 4);
    std::memcpy(out.data() + 16, &h.bodyBytes, 8);
    return out;
}

// The header in `bytes` (kHeaderBytes of them); empty when it is not one.
inline std::optional<Header> decode(const unsigned char* bytes)
{
    if (std::memcmp(bytes, "OWF1", 4) != 0 || bytes[5] || bytes[6] || bytes[7]) return std::nullopt;
    Header h;
    const unsigned char outcome = bytes[4];
    if (outcome < 1 || outcome > 3) return std::nullopt;
    h.outcome = static_cast<Outcome>(outcome);
    std::memcpy(&h.status, bytes + 8, 4);
    std::memcpy(&h.errorBytes, bytes + 12, 4);
    std::memcpy(&h.bodyBytes, bytes + 16, 8);
    if (h.errorBytes > kMaxErrorBytes) return std::nullopt;
    return h;
}

} // namespace platform::fetchframe
