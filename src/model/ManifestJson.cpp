#include "model/PlayerManifest.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace brindle {

using Json = nlohmann::ordered_json;

namespace {

struct DecodeError {
    std::string what;
};

[[noreturn]] void fail(const std::string &what) { throw DecodeError{what}; }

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

bool boolean(const Json &value, const char *key)
{
    if (!value.is_boolean())
        fail(std::string("\"") + key + "\" is not a boolean");
    return value.get<bool>();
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

std::vector<uint8_t> bytes(const Json &value, const char *key)
{
    std::vector<uint8_t> list;
    for (const Json &item : array(value, key)) {
        const qint64 n = integer(item, key);
        if (n < 0 || n > 255)
            fail(std::string("an element of \"") + key + "\" is outside 0 to 255");
        list.push_back(uint8_t(n));
    }
    return list;
}

DriveAddress driveAddress(const Json &value, const char *key)
{
    const Json &o = object(value, key);
    return {integer(required(o, "slot"), "slot"), integer(required(o, "drive"), "drive")};
}

Json toJson(const DriveAddress &address)
{
    Json o = Json::object();
    o["slot"] = address.slot;
    o["drive"] = address.drive;
    return o;
}

} // namespace

QByteArray PlayerManifest::encode() const
{
    Json j = Json::object();
    if (configurationRevision)
        j["configurationRevision"] = configurationRevision->toStdString();
    if (startupSnapshot)
        j["startupSnapshot"] = *startupSnapshot;
    if (expansionMemoryKB)
        j["expansionMemoryKB"] = *expansionMemoryKB;
    if (startInFullScreen)
        j["startInFullScreen"] = *startInFullScreen;
    if (initialSpeed)
        j["initialSpeed"] = emulationSpeed::rawValue(*initialSpeed);
    if (availableDrives) {
        Json list = Json::array();
        for (const DriveAddress &address : *availableDrives)
            list.push_back(toJson(address));
        j["availableDrives"] = std::move(list);
    }
    if (diskNames) {
        Json list = Json::array();
        for (const QString &name : *diskNames)
            list.push_back(name.toStdString());
        j["diskNames"] = std::move(list);
    }
    if (initialMounts) {
        Json list = Json::array();
        for (const DiskMount &mount : *initialMounts) {
            Json o = Json::object();
            o["diskIndex"] = mount.diskIndex;
            o["address"] = toJson(mount.address);
            list.push_back(std::move(o));
        }
        j["initialMounts"] = std::move(list);
    }
    j["version"] = version;
    Json files = Json::array();
    for (const QString &name : diskFiles)
        files.push_back(name.toStdString());
    j["diskFiles"] = std::move(files);
    j["bootSlot"] = bootSlot;
    j["bram1"] = bram1;
    j["bram3"] = bram3;
    // Invalid UTF-8 cannot come from a QString; replace rather than throw anyway.
    return QByteArray::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

PlayerManifest PlayerManifest::decode(const QByteArray &data, const QString &source)
{
    try {
        Json j;
        try {
            j = Json::parse(data.constBegin(), data.constEnd());
        } catch (const Json::exception &) {
            // Syntax errors, and numbers beyond any integer or double.
            fail("it is not valid JSON");
        }
        if (!j.is_object())
            fail("it is not a JSON object");

        PlayerManifest m;
        if (const Json *v = member(j, "configurationRevision"))
            m.configurationRevision = text(*v, "configurationRevision");
        if (const Json *v = member(j, "startupSnapshot"))
            m.startupSnapshot = boolean(*v, "startupSnapshot");
        if (const Json *v = member(j, "expansionMemoryKB"))
            m.expansionMemoryKB = integer(*v, "expansionMemoryKB");
        if (const Json *v = member(j, "startInFullScreen"))
            m.startInFullScreen = boolean(*v, "startInFullScreen");
        if (const Json *v = member(j, "initialSpeed")) {
            m.initialSpeed = emulationSpeed::fromRawValue(integer(*v, "initialSpeed"));
            if (!m.initialSpeed)
                fail("\"initialSpeed\" is not a known speed");
        }
        if (const Json *v = member(j, "availableDrives")) {
            QList<DriveAddress> list;
            for (const Json &item : array(*v, "availableDrives"))
                list.append(driveAddress(item, "availableDrives"));
            m.availableDrives = list;
        }
        if (const Json *v = member(j, "diskNames"))
            m.diskNames = texts(*v, "diskNames");
        if (const Json *v = member(j, "initialMounts")) {
            QList<DiskMount> list;
            for (const Json &item : array(*v, "initialMounts")) {
                const Json &o = object(item, "initialMounts");
                list.append({integer(required(o, "diskIndex"), "diskIndex"),
                             driveAddress(required(o, "address"), "address")});
            }
            m.initialMounts = list;
        }
        m.version = integer(required(j, "version"), "version");
        m.diskFiles = texts(required(j, "diskFiles"), "diskFiles");
        m.bootSlot = integer(required(j, "bootSlot"), "bootSlot");
        m.bram1 = bytes(required(j, "bram1"), "bram1");
        m.bram3 = bytes(required(j, "bram3"), "bram3");
        return m;
    } catch (const DecodeError &e) {
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("The data \"%1\" couldn't be read because it isn't in the correct format: %2.")
                        .arg(source, QString::fromStdString(e.what)));
    }
}

} // namespace brindle
