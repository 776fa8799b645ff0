#include "model/PlayerManifest.h"

#include "model/DriveTypesJson.h"
#include "platform/StrictJson.h"

namespace brindle {

using namespace strictJson;

namespace {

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
            list.push_back(toJson(mount));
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
    return strictJson::decode(data, source, [](const Json &j) {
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
                list.append(diskMount(item, "initialMounts"));
            }
            m.initialMounts = list;
        }
        m.version = integer(required(j, "version"), "version");
        m.diskFiles = texts(required(j, "diskFiles"), "diskFiles");
        m.bootSlot = integer(required(j, "bootSlot"), "bootSlot");
        m.bram1 = bytes(required(j, "bram1"), "bram1");
        m.bram3 = bytes(required(j, "bram3"), "bram3");
        return m;
    });
}

} // namespace brindle
