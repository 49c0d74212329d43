// SPDX-License-Identifier: MIT
#include "clinic/platform/http_read.h"

#include <curl/curl.h>

namespace Http {

namespace {

// The bytes received so far and the most the caller wants; appendBody may store one byte past the
// limit, which is how read tells a cut-off body from one that fits.
struct Body {
    QByteArray bytes;
    qsizetype limit;
};

// Stops the transfer once the body holds more than its limit.
size_t appendBody(char *data, size_t size, size_t count, void *target) {
    auto *body = static_cast<Body *>(target);
    // With a limit of 10 and an empty body, room is 11: a chunk of 16 bytes stores 11 and returns
    // 0, which makes libcurl stop with a write error, while a chunk of 10 stores all 10 and the
    // transfer goes on.
    const qsizetype room = body->limit + 1 - body->bytes.size();
    const qsizetype length = qsizetype(size * count);
    body->bytes.append(data, qMin(room, length));
    return length <= room - 1 ? size * count : 0;
}

} // namespace

std::optional<QByteArray> read(const QString &url, int timeoutMs, qsizetype maxBytes) {
    // The global set-up runs once per process, on the first call; if it fails, every later call
    // returns nothing.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return std::nullopt;
    CURL *curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    Body body{{}, maxBytes};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A write error with more than maxBytes stored is appendBody's cut-off, so a 2xx answer still
    // returns its first maxBytes + 1 bytes.
    const bool cutOff = result == CURLE_WRITE_ERROR && body.bytes.size() > maxBytes;
    // libcurl counts any complete answer as success, a 404 included.
    if ((result != CURLE_OK && !cutOff) || status < 200 || status > 299)
        return std::nullopt;
    return body.bytes;
}

} // namespace Http
