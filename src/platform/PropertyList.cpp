#include "platform/PropertyList.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PropertyListBounds.h"

#include <QFileInfo>

#include <plist/plist.h>

#include <limits>

namespace brindle {

PropertyList::~PropertyList()
{
    if (m_node)
        plist_free(m_node);
}

PropertyList &PropertyList::operator=(PropertyList &&other) noexcept
{
    if (this != &other) {
        if (m_node)
            plist_free(m_node);
        m_node = other.m_node;
        other.m_node = nullptr;
    }
    return *this;
}

namespace {

[[noreturn]] void throwTooLarge(const QString &source)
{
    throw Error(Error::platformDomain, 0,
                QStringLiteral("The property list \"%1\" could not be read because it is larger than %2 MB.")
                    .arg(source)
                    .arg(propertyListBounds::maxBytes / (1024 * 1024)));
}

} // namespace

PropertyList PropertyList::parse(const QByteArray &data, const QString &source)
{
    if (data.size() > propertyListBounds::maxBytes)
        throwTooLarge(source);
    const std::optional<int> depth = propertyListBounds::nestingDepth(data, propertyListBounds::maxDepth);
    if (depth && *depth > propertyListBounds::maxDepth)
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("The property list \"%1\" could not be read because it is nested more than %2 "
                                   "levels deep.")
                        .arg(source)
                        .arg(propertyListBounds::maxDepth));
    plist_t node = nullptr;
    if (depth && !data.isEmpty() && quint64(data.size()) <= std::numeric_limits<uint32_t>::max())
        plist_from_memory(data.constData(), uint32_t(data.size()), &node);
    if (!node)
        throw Error(
            Error::platformDomain, 0,
            QStringLiteral("The property list \"%1\" could not be read because it is not in the correct format.")
                .arg(source));
    return PropertyList(node);
}

PropertyList PropertyList::readFile(const QString &path)
{
    return parse(readBytes(path), path);
}

QByteArray PropertyList::readBytes(const QString &path)
{
    if (QFileInfo(path).size() > propertyListBounds::maxBytes)
        throwTooLarge(path);
    try {
        return files::readAll(path, propertyListBounds::maxBytes);
    } catch (const Error &) {
        // Grown past the limit since the size was looked at.
        if (QFileInfo(path).size() > propertyListBounds::maxBytes)
            throwTooLarge(path);
        throw;
    }
}

bool PropertyList::isDictionary() const
{
    return m_node && plist_get_node_type(m_node) == PLIST_DICT;
}

std::optional<QString> PropertyList::stringValue(const char *key) const
{
    if (!isDictionary())
        return std::nullopt;
    plist_t item = plist_dict_get_item(m_node, key);
    if (!item || plist_get_node_type(item) != PLIST_STRING)
        return std::nullopt;
    // Not plist_get_string_val: it asserts on strings holding a NUL, which
    // a binary property list can carry.
    uint64_t length = 0;
    const char *value = plist_get_string_ptr(item, &length);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value, qsizetype(length));
}

void PropertyList::setString(const char *key, const QString &value)
{
    plist_dict_set_item(m_node, key, plist_new_string(value.toUtf8().constData()));
}

QByteArray PropertyList::toXml(const QString &destination) const
{
    char *xml = nullptr;
    uint32_t length = 0;
    if (m_node)
        plist_to_xml(m_node, &xml, &length);
    if (!xml)
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("The property list for \"%1\" could not be written.").arg(destination));
    QByteArray data(xml, qsizetype(length));
    plist_to_xml_free(xml);
    // Written larger than the limit, no reader of ours would take it back.
    if (data.size() > propertyListBounds::maxBytes)
        throw Error(Error::platformDomain, 0,
                    QStringLiteral("The property list for \"%1\" could not be written because it would be larger "
                                   "than %2 MB.")
                        .arg(destination)
                        .arg(propertyListBounds::maxBytes / (1024 * 1024)));
    return data;
}

} // namespace brindle
