// SPDX-License-Identifier: MIT
// What the clinic and the updater agree on: the update server as $KORVAN_UPDATE_SERVER names
// it ("host[:port]" for plain HTTP, "https://host[:port]" for HTTPS with verified
// certificates) and the argument with which the updater starts the clinic again.
#pragma once

#include <QString>

namespace UpdateChannel {

// The updater starts the clinic with this argument after each attempt, failed or not: that
// start skips the update check, so the two programs never start each other without end.
inline constexpr QLatin1StringView afterUpdateArgument{"--after-update"};

// The downloaded update archive, saved in the program folder.
inline constexpr QLatin1StringView archiveFileName{"rarudi.zip"};

inline constexpr QLatin1StringView httpsScheme{"https://"};
inline constexpr QLatin1StringView httpScheme{"http://"};

// host[:port] without the scheme.
inline QString hostOf(const QString &server) {
    for (const QLatin1StringView scheme : {httpsScheme, httpScheme}) {
        if (server.startsWith(scheme, Qt::CaseInsensitive))
            return server.mid(scheme.size());
    }
    return server;
}

// The address of a file on the server, path beginning with "/".
inline QString url(const QString &server, QLatin1StringView path) {
    const bool https = server.startsWith(httpsScheme, Qt::CaseInsensitive);
    return (https ? httpsScheme : httpScheme) + hostOf(server) + path;
}

} // namespace UpdateChannel
