#include "archive/ConnectionString.h"

#include "resources/ConstsZVX.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// libpq's isspace() in the C locale.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool IsUri(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// "scheme://user:password@host": a password in an address, wherever the address stands.
bool IsPasswordKeyword(const QString& keyword)
{
    return keyword.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0 ||
           keyword.compare(QLatin1String("sslpassword"), Qt::CaseInsensitive) == 0;
}

// An address's password: "user:secret@host", or a password among the parameters after
// "?" (their names may be percent-encoded).
bool HoldsAddressPassword(const QString& text)
{
    static const QRegularExpression withPassword(QStringLiteral("://[^/@?#]*:[^/@?#]*@"));
    if (text.contains(withPassword))
        return true;
    const qsizetype query = text.indexOf(u'?');
    if (query < 0)
        return false;
    for (const QString& pair : text.mid(query + 1).split(u'&')) {
        const QString name = QUrl::fromPercentEncoding(pair.section(u'=', 0, 0).toUtf8());
        if (IsPasswordKeyword(name.trimmed()))
            return true;
    }
    return false;
}

} // namespace

namespace ConnectionString {

std::optional<QList<Parameter>> Parse(const QString& text)
{
    QString s = text;
    s.replace(u';', u' '); // what Qt's driver does to its connect options
    QList<Parameter> parameters;
    qsizetype i = 0;
    const qsizetype n = s.size();
    for (;;) {
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i == n)
            return parameters;
        Parameter p;
        while (i < n && s[i] != u'=' && !IsBlank(s[i]))
            p.keyword += s[i++];
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i == n || s[i] != u'=' || p.keyword.isEmpty())
            return std::nullopt;
        ++i;
        while (i < n && IsBlank(s[i]))
            ++i;
        if (i < n && s[i] == u'\'') {
            ++i;
            for (;;) {
                if (i == n)
                    return std::nullopt; // an unterminated quote
                if (s[i] == u'\\' && i + 1 < n) {
                    p.value += s[i + 1];
                    i += 2;
                } else if (s[i] == u'\\') {
                    ++i;
                } else if (s[i] == u'\'') {
                    ++i;
                    break;
                } else {
                    p.value += s[i++];
                }
            }
        } else {
            while (i < n && !IsBlank(s[i])) {
                if (s[i] == u'\\')
                    ++i;
                if (i < n)
                    p.value += s[i++];
            }
        }
        parameters.append(p);
    }
}

QString Problem(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (IsUri(trimmed)) {
        return QString::fromUtf8(HoldsAddressPassword(trimmed) ? ConstsZVX::ArchivePasswordRefused
                                                               : ConstsZVX::ArchiveUri);
    }
    const std::optional<QList<Parameter>> parameters = Parse(text);
    if (!parameters) {
        // Whatever libpq could not read may still hold a password: it is named nowhere.
        return QString::fromUtf8(ConstsZVX::ArchiveConnectionInvalid);
    }
    for (const Parameter& p : *parameters) {
        if (IsPasswordKeyword(p.keyword) || HoldsAddressPassword(p.value))
            return QString::fromUtf8(ConstsZVX::ArchivePasswordRefused);
        // libpq reads a dbname that holds a '=' or an address as a connection string of
        // its own, password and all.
        if (p.keyword.compare(QLatin1String("dbname"), Qt::CaseInsensitive) == 0 &&
            (p.value.contains(u'=') || IsUri(p.value.trimmed()))) {
            if (const QString inner = Problem(p.value); !inner.isEmpty())
                return inner;
        }
    }
    return {};
}

QString WithLimits(const QString& text, int connectSeconds)
{
    QString limited = text;
    limited.replace(u';', u' ');
    // A network that dies under a connection is noticed too: data unacknowledged for as
    // long as connecting may take, or a peer silent to the system's probes.
    return limited + QStringLiteral(" connect_timeout=%1 tcp_user_timeout=%2 keepalives=1 "
                                    "keepalives_idle=%1 keepalives_interval=1 keepalives_count=2")
                         .arg(connectSeconds)
                         .arg(connectSeconds * 1000);
}

} // namespace ConnectionString
