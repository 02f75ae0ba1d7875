// oddword-fetch: one house-ad request over libcurl, run by the game as a child process so that
// libcurl and its TLS stack (libcrypto, GnuTLS, p11-kit, ...) never load into the game and
// leave the machine the moment the request is over. It takes the request from its command
// line (FetchFrame.h), performs it within every limit it is given, writes the outcome as one
// frame on its standard output and exits. What the server sends is bounded whatever it does:
// headers (a line and all of them), body, time, redirects and protocols (http and https
// only). No cookies, no cache, no proxy from the environment.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "FetchFrame.h"

namespace {

namespace frame = platform::fetchframe;
using Clock = std::chrono::steady_clock;

// A service that needs more hops than this to find its answer is not one to follow.
constexpr int kMaxRedirects = 5;

struct Request {
    std::string url;
    long long maxBytes = -1;
    long long deadlineMs = -1; // -1: none
    long long stallMs = 30000;
    long long maxHeaderBytes = 64 * 1024;
    std::vector<std::string> redirectOrigins;
    long long parent = 0;

    Clock::time_point deadline = Clock::time_point::max();
    bool expired() const { return Clock::now() >= deadline; }
    long long remainingMs() const
    {
        if (deadline == Clock::time_point::max()) return -1;
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    }
};

const std::string kTooLate = frame::kTooLate;

std::string larger(long long bytes) { return "the answer is larger than " + std::to_string(bytes) + " bytes"; }
std::string wouldBeLarger(long long bytes) { return "the answer would be larger than " + std::to_string(bytes) + " bytes"; }

bool writeAll(const void* data, size_t n)
{
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// The outcome, as the one frame the program writes.
int answer(frame::Outcome outcome, long status, std::string error, const std::string& body = {})
{
    if (error.size() > frame::kMaxErrorBytes) {
        // Cut at a whole UTF-8 character.
        size_t n = frame::kMaxErrorBytes;
        while (n > 0 && (static_cast<unsigned char>(error[n]) & 0xC0) == 0x80) --n;
        error.resize(n);
    }
    frame::Header header;
    header.outcome = outcome;
    header.status = std::uint32_t(std::max(0L, status));
    header.errorBytes = std::uint32_t(error.size());
    header.bodyBytes = body.size();
    const auto head = frame::encode(header);
    const bool written = writeAll(head.data(), head.size()) && writeAll(error.data(), error.size()) && writeAll(body.data(), body.size());
    return written ? 0 : 1;
}

int failed(long status, std::string why) { return answer(frame::Outcome::Failed, status, std::move(why)); }

// One hop of a request: a GET of one address, without following its redirect.
struct Transfer {
    const Request* request = nullptr;
    std::string body;
    long long headerBytes = 0;
    std::string refused; // why a callback cut the transfer off
    long code = 0;
    std::string error; // empty: an answer came whole
    std::string redirect; // where a redirect answer points, made absolute
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n == 0) return 0;
    if (t->request->expired()) {
        t->refused = kTooLate;
        return 0;
    }
    const long long max = t->request->maxBytes;
    if (max >= 0 && (long long)(t->body.size() + n) > max) {
        t->refused = larger(max);
        return 0;
    }
    t->body.append(data, n);
    return n;
}

size_t onHeader(char*, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->headerBytes += (long long)n;
    if (t->headerBytes > t->request->maxHeaderBytes) {
        t->refused = "the answer's header is larger than " + std::to_string(t->request->maxHeaderBytes) + " bytes";
        return n == 0 ? 1 : 0;
    }
    if (t->request->expired()) {
        t->refused = kTooLate;
        return n == 0 ? 1 : 0;
    }
    return n;
}

// Called as the transfer goes and at least once a second while it waits.
int onProgress(void* user, curl_off_t announced, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->request->expired()) {
        t->refused = kTooLate;
        return 1;
    }
    const long long max = t->request->maxBytes;
    if (max >= 0 && (long long)announced > max) {
        t->refused = wouldBeLarger(max);
        return 1;
    }
    return 0;
}

Transfer transfer(const Request& request, const std::string& url)
{
    Transfer t;
    t.request = &request;
    const long long left = request.remainingMs();
    if (left == 0) {
        t.error = kTooLate;
        return t;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        t.error = "no transfer could be set up";
        return t;
    }
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are put to the caller's limits before they are followed (see main()).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // No proxy from the environment (the game starts the program without one, too): the
    // request goes where the game sends it.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    if (left > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(left));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(left));
    }
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(std::max(1LL, request.stallMs / 1000)));
    if (request.maxBytes >= 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const CURLcode done = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.code);
    char* location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) t.redirect = location;
    curl_easy_cleanup(easy);

    if (!t.refused.empty())
        t.error = t.refused;
    else if (done == CURLE_OPERATION_TIMEDOUT && request.expired())
        t.error = kTooLate;
    else if (done == CURLE_FILESIZE_EXCEEDED)
        t.error = wouldBeLarger(request.maxBytes);
    else if (done != CURLE_OK)
        t.error = errors[0] ? errors : curl_easy_strerror(done);
    return t;
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The parts of `url` a redirect is judged by: its origin in the form the game passes, and the
// address as shown when it is refused (without user, password and query). Empty origin: not
// an address a redirect may go to at all (none, or one with a user or password).
struct Target {
    std::string origin;
    std::string shown;
};

Target judge(const std::string& url)
{
    Target target;
    CURLU* u = curl_url();
    if (!u) return target;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        char* user = nullptr;
        char* password = nullptr;
        const bool parsed = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
        const bool credentials = curl_url_get(u, CURLUPART_USER, &user, 0) == CURLUE_OK ||
                                 curl_url_get(u, CURLUPART_PASSWORD, &password, 0) == CURLUE_OK;
        if (parsed && !credentials) {
            std::string h = lower(host);
            if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
            target.origin = lower(scheme) + "://" + h + ":" + port;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
        curl_free(user);
        curl_free(password);
        curl_url_set(u, CURLUPART_USER, nullptr, 0);
        curl_url_set(u, CURLUPART_PASSWORD, nullptr, 0);
        curl_url_set(u, CURLUPART_QUERY, nullptr, 0);
        char* shown = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &shown, 0) == CURLUE_OK) target.shown = shown;
        curl_free(shown);
    }
    curl_url_cleanup(u);
    if (target.shown.empty()) target.shown = url.substr(0, url.find('?'));
    return target;
}

bool number(const char* text, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno || end == text || *end || value < 0) return false;
    out = value;
    return true;
}

int usage(const std::string& why)
{
    std::fprintf(stderr, "oddword-fetch: %s\nusage: oddword-fetch --url URL [--max-bytes N] [--deadline-ms N] [--stall-ms N] "
                         "[--max-header-bytes N] [--redirect-origin ORIGIN]... [--parent PID]\n",
                 why.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage(option + " needs a value");
        const char* value = argv[++i];
        long long n = 0;
        if (option == frame::kUrl)
            request.url = value;
        else if (option == frame::kRedirectOrigin)
            request.redirectOrigins.push_back(value);
        else if (!number(value, n))
            return usage(option + " needs a number, not \"" + value + "\"");
        else if (option == frame::kMaxBytes)
            request.maxBytes = n;
        else if (option == frame::kDeadlineMs)
            request.deadlineMs = n;
        else if (option == frame::kStallMs)
            request.stallMs = n;
        else if (option == frame::kMaxHeaderBytes)
            request.maxHeaderBytes = n;
        else if (option == frame::kParent)
            request.parent = n;
        else
            return usage("unknown option " + option);
    }
    if (request.url.empty()) return usage("no address");
    if (request.deadlineMs >= 0) {
        request.deadline = Clock::now() + std::chrono::milliseconds(request.deadlineMs);
        // Should the transfer hang where no time-out reaches, the program ends anyway a little
        // after its deadline (the game has given up on it by then).
        alarm(unsigned(request.deadlineMs / 1000 + 3));
    }
    if (request.parent > 0) {
        // Ends with the game, however the game ends; if it is gone already, now.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != pid_t(request.parent)) return 1;
    }

    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return failed(0, "libcurl did not start");
    std::string url = request.url;
    for (int hop = 0;; ++hop) {
        Transfer t = transfer(request, url);
        if (!t.error.empty()) return failed(0, t.error);
        if (t.code >= 300 && t.code < 400 && !t.redirect.empty()) {
            const Target target = judge(t.redirect);
            const bool within = !target.origin.empty() &&
                                std::find(request.redirectOrigins.begin(), request.redirectOrigins.end(), target.origin) != request.redirectOrigins.end();
            if (!within) return failed(t.code, "redirected away from the service: " + target.shown);
            if (hop >= kMaxRedirects) return failed(t.code, "too many redirects");
            url = t.redirect;
            continue;
        }
        if (t.code >= 400) return answer(frame::Outcome::HttpError, t.code, "HTTP status " + std::to_string(t.code), t.body);
        // A redirect that points nowhere is no answer; nor is anything but a 2xx.
        if (t.code < 200 || t.code >= 300) return failed(t.code, "no answer (status " + std::to_string(t.code) + ")");
        return answer(frame::Outcome::Answer, t.code, {}, t.body);
    }
}
