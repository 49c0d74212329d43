// SPDX-License-Identifier: MIT
#include "clinic/platform/http_read.h"

#include <curl/curl.h>

namespace Http {

namespace {

size_t appendBody(char *data, size_t size, size_t count, void *body) {
    static_cast<QByteArray *>(body)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

std::optional<QByteArray> read(const QString &url, int timeoutMs) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return std::nullopt;
    CURL *curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    QByteArray body;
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
    // libcurl counts any complete answer as success, a 404 included.
    if (result != CURLE_OK || status < 200 || status > 299)
        return std::nullopt;
    return body;
}

} // namespace Http
