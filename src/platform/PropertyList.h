#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

typedef void *plist_t;

namespace brindle {

// An owned libplist node. Reads XML and binary property lists; writes XML.
class PropertyList {
public:
    PropertyList() = default;
    explicit PropertyList(plist_t node)
        : m_node(node)
    { }
    ~PropertyList();
    PropertyList(PropertyList &&other) noexcept
        : m_node(other.m_node)
    {
        other.m_node = nullptr;
    }
    PropertyList &operator=(PropertyList &&other) noexcept;
    PropertyList(const PropertyList &) = delete;
    PropertyList &operator=(const PropertyList &) = delete;

    // Parses data in either form; `source` names the file in the error.
    // Data larger than propertyListBounds::maxBytes or nested deeper than
    // propertyListBounds::maxDepth is refused before the library sees it.
    static PropertyList parse(const QByteArray &data, const QString &source);
    static PropertyList readFile(const QString &path);
    // The bytes of a property list file, refused with the same error as
    // parse when the file is too large, without reading more than the limit.
    static QByteArray readBytes(const QString &path);

    bool isDictionary() const;
    // The text value of a dictionary key, if the key is there and holds text.
    std::optional<QString> stringValue(const char *key) const;
    // Sets a text value of a dictionary (replaces any value of the key).
    void setString(const char *key, const QString &value);

    QByteArray toXml(const QString &destination) const;

    plist_t node() const { return m_node; }

private:
    plist_t m_node = nullptr;
};

} // namespace brindle
