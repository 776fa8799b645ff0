// Snapshot.json: strict decoding (every required member, exact types) and
// the matching encoding, members in declaration order.
#include "snapshot/PlayerSnapshot.h"

#include "model/DriveTypesJson.h"
#include "platform/StrictJson.h"

namespace brindle {

using namespace strictJson;

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The 8-4-4-4-12 text form of a UUID, in either letter case; kept in the
// upper-case form every UUID text of the program has.
QString uuidText(const Json &value, const char *key)
{
    const QString candidate = text(value, key);
    bool valid = candidate.size() == 36;
    for (qsizetype i = 0; valid && i < candidate.size(); ++i) {
        const bool hyphenPosition = i == 8 || i == 13 || i == 18 || i == 23;
        valid = hyphenPosition ? candidate[i] == QLatin1Char('-') : isHexDigit(candidate[i]);
    }
    if (!valid)
        fail(std::string("\"") + key + "\" is not a UUID");
    return candidate.toUpper();
}

std::map<QString, QString> textMap(const Json &value, const char *key)
{
    std::map<QString, QString> map;
    for (const auto &[name, item] : object(value, key).items())
        map[QString::fromStdString(name)] = text(item, key);
    return map;
}

std::map<QString, ExpandedPayload> payloads(const Json &value, const char *key)
{
    std::map<QString, ExpandedPayload> map;
    for (const auto &[name, item] : object(value, key).items()) {
        const Json &o = object(item, key);
        map[QString::fromStdString(name)] =
            ExpandedPayload{integer(required(o, "size"), "size"), text(required(o, "hash"), "hash")};
    }
    return map;
}

Json textList(const QStringList &list)
{
    Json out = Json::array();
    for (const QString &item : list)
        out.push_back(item.toStdString());
    return out;
}

} // namespace

PlayerSnapshot PlayerSnapshot::decode(const QByteArray &data, const QString &source)
{
    return strictJson::decode(data, source, [](const Json &j) {
        PlayerSnapshot s;
        s.version = integer(required(j, "version"), "version");
        s.id = uuidText(required(j, "id"), "id");
        s.title = text(required(j, "title"), "title");
        s.gameName = text(required(j, "gameName"), "gameName");
        s.createdAt = number(required(j, "createdAt"), "createdAt");
        s.diskFiles = texts(required(j, "diskFiles"), "diskFiles");
        for (const Json &item : array(required(j, "mounts"), "mounts"))
            s.mounts.append(diskMount(item, "mounts"));
        s.hashes = textMap(required(j, "hashes"), "hashes");
        if (const Json *v = member(j, "temporaryDiskFiles"))
            s.temporaryDiskFiles = texts(*v, "temporaryDiskFiles");
        if (const Json *v = member(j, "expansionMemoryKB"))
            s.expansionMemoryKB = integer(*v, "expansionMemoryKB");
        if (const Json *v = member(j, "compressedPayloads"))
            s.compressedPayloads = payloads(*v, "compressedPayloads");
        return s;
    });
}

QByteArray PlayerSnapshot::encode() const
{
    Json j = Json::object();
    j["version"] = version;
    j["id"] = id.toStdString();
    j["title"] = title.toStdString();
    j["gameName"] = gameName.toStdString();
    j["createdAt"] = createdAt;
    j["diskFiles"] = textList(diskFiles);
    Json list = Json::array();
    for (const DiskMount &mount : mounts)
        list.push_back(toJson(mount));
    j["mounts"] = std::move(list);
    Json hashMap = Json::object();
    for (const auto &[name, hash] : hashes)
        hashMap[name.toStdString()] = hash.toStdString();
    j["hashes"] = std::move(hashMap);
    if (temporaryDiskFiles)
        j["temporaryDiskFiles"] = textList(*temporaryDiskFiles);
    if (expansionMemoryKB)
        j["expansionMemoryKB"] = *expansionMemoryKB;
    if (compressedPayloads) {
        Json map = Json::object();
        for (const auto &[name, payload] : *compressedPayloads) {
            Json o = Json::object();
            o["size"] = payload.size;
            o["hash"] = payload.hash.toStdString();
            map[name.toStdString()] = std::move(o);
        }
        j["compressedPayloads"] = std::move(map);
    }
    return QByteArray::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace brindle
