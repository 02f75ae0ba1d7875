// The house ad's app-info reader on arbitrary bytes: it never crashes; a record it accepts
// carries the defaults for what the service left out.
#include <cstdint>
#include <cstdlib>

#include "houseads/HttpClient.h"
#include "services/doubles/HeadlessEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::HeadlessEngine::get();
    const QByteArray json(reinterpret_cast<const char*>(data), int(size));
    const auto info = HttpClient::AppInfo::FromJson(json, QStringLiteral("https://maker.example/"));
    if (info && (info->url.isNull() || info->display_time.isNull() || info->yes_button_text.isNull() || info->no_button_text.isNull()))
        std::abort();
    return 0;
}
