// Snapshot.json: strict decoding (every required member, exact types) and
// the matching encoding, members in declaration order.
#include "snapshot/PlayerSnapshot.h"

#include "platform/Error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace brindle {

using Json = nlohmann::ordered_json;

namespace {

struct DecodeError {
    std::string what;
};

[[noreturn]] void fail(const std::string &what) { throw DecodeError{what}; }

// A null member counts as absent, as for every optional value.
const Json *member(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &required(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        fail(std::string("the required member \"") + key + "\" is missing");
    return *value;
}

qint64 integer(const Json &value, const char *key)
{
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > uint64_t(std::numeric_limits<qint64>::max()))
            fail(std::string("\"") + key + "\" is out of range");
        return qint64(value.get<uint64_t>());
    }
    if (!value.is_number_integer())
        fail(std::string("\"") + key + "\" is not an integer");
    return value.get<int64_t>();
}

double number(const Json &value, const char *key)
{
    if (!value.is_number())
        fail(std::string("\"") + key + "\" is not a number");
    const double n = value.get<double>();
    if (!std::isfinite(n))
        fail(std::string("\"") + key + "\" is not a finite number");
    return n;
}

QString text(const Json &value, const char *key)
{
    if (!value.is_string())
        fail(std::string("\"") + key + "\" is not a string");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

const Json &array(const Json &value, const char *key)
{
    if (!value.is_array())
        fail(std::string("\"") + key + "\" is not an array");
    return value;
}

const Json &object(const Json &value, const char *key)
{
    if (!value.is_object())
        fail(std::string("\"") + key + "\" is not an object");
    return value;
}

QStringList texts(const Json &value, const char *key)
{
    QStringList list;
    for (const Json &item : array(value, key))
        list.append(text(item, key));
    return list;
}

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

DriveAddress driveAddress(const Json &value, const char *key)
{
    const Json &o = object(value, key);
    return {integer(required(o, "slot"), "slot"), integer(required(o, "drive"), "drive")};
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

Json toJson(const DriveAddress &address)
{
    Json o = Json::object();
    o["slot"] = address.slot;
    o["drive"] = address.drive;
    return o;
}

} // namespace

PlayerSnapshot PlayerSnapshot::decode(const QByteArray &data, const QString &source)
{
    try {
        Json j;
        try {
            j = Json::parse(data.constBegin(), data.constEnd());
        } catch (const Json::parse_error &) {
            fail("it is not valid JSON");
        }
        if (!j.is_object())
            fail("it is not a JSON object");

        PlayerSnapshot s;
        s.version = integer(required(j, "version"), "version");
        s.id = uuidText(required(j, "id"), "id");
        s.title = text(required(j, "title"), "title");
        s.gameName = text(required(j, "gameName"), "gameName");
        s.createdAt = number(required(j, "createdAt"), "createdAt");
        s.diskFiles = texts(required(j, "diskFiles"), "diskFiles");
        for (const Json &item : array(required(j, "mounts"), "mounts")) {
            const Json &o = object(item, "mounts");
            s.mounts.append({integer(required(o, "diskIndex"), "diskIndex"),
                             driveAddress(required(o, "address"), "address")});
        }
        s.hashes = textMap(required(j, "hashes"), "hashes");
        if (const Json *v = member(j, "temporaryDiskFiles"))
            s.temporaryDiskFiles = texts(*v, "temporaryDiskFiles");
        if (const Json *v = member(j, "expansionMemoryKB"))
            s.expansionMemoryKB = integer(*v, "expansionMemoryKB");
        if (const Json *v = member(j, "compressedPayloads"))
            s.compressedPayloads = payloads(*v, "compressedPayloads");
        return s;
    } catch (const DecodeError &e) {
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("The data \"%1\" couldn't be read because it isn't in the correct format: %2.")
                        .arg(source, QString::fromStdString(e.what)));
    }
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
    for (const DiskMount &mount : mounts) {
        Json o = Json::object();
        o["diskIndex"] = mount.diskIndex;
        o["address"] = toJson(mount.address);
        list.push_back(std::move(o));
    }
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
