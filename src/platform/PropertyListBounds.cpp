#include "platform/PropertyListBounds.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace brindle::propertyListBounds {

namespace {

// The nesting of an XML property list: <dict> and <array> elements that are
// not empty-element tags, with comments, CDATA sections, processing
// instructions and the document type skipped. Text holds no '<' of its own
// (it would be written &lt;), so every '<' outside those starts a tag.
int xmlDepth(const QByteArray &data, int limit)
{
    const char *p = data.constData();
    const qsizetype n = data.size();
    auto skipPast = [&](qsizetype from, const char *end) {
        const qsizetype at = data.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(std::strlen(end));
    };
    auto isNameEnd = [&](qsizetype at) {
        return at >= n || p[at] == '>' || p[at] == '/' || p[at] == ' ' || p[at] == '\t' || p[at] == '\r'
            || p[at] == '\n';
    };
    auto startsAt = [&](qsizetype at, const char *text) {
        const qsizetype length = qsizetype(std::strlen(text));
        return at + length <= n && std::memcmp(p + at, text, size_t(length)) == 0;
    };
    int depth = 0;
    int deepest = 0;
    qsizetype i = data.indexOf('<');
    while (i >= 0 && i < n) {
        if (startsAt(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsAt(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsAt(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else {
            const bool closing = startsAt(i, "</");
            const qsizetype name = i + (closing ? 2 : 1);
            const bool container =
                (startsAt(name, "dict") && isNameEnd(name + 4)) || (startsAt(name, "array") && isNameEnd(name + 5));
            const qsizetype end = data.indexOf('>', name);
            i = end < 0 ? n : end + 1;
            if (container) {
                if (closing) {
                    depth = depth > 0 ? depth - 1 : 0;
                } else if (end < 0 || p[end - 1] != '/') {
                    deepest = std::max(deepest, ++depth);
                    if (deepest > limit)
                        return limit + 1;
                }
            }
        }
        if (i < n)
            i = data.indexOf('<', i);
    }
    return deepest;
}

// A binary property list ("bplist00"): a 32-byte trailer gives the size of
// offsets and object references, the object count, the top object and where
// the offset table starts. Containers (array 0xA, set 0xC, dictionary 0xD)
// list their members as object references.
class BinaryPlist {
public:
    explicit BinaryPlist(const QByteArray &data)
        : m_data(reinterpret_cast<const std::uint8_t *>(data.constData()))
        , m_size(std::size_t(data.size()))
    {
        if (m_size < 8 + 32)
            return;
        const std::uint8_t *trailer = m_data + m_size - 32;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_count = bigEndian(trailer + 8, 8);
        m_top = bigEndian(trailer + 16, 8);
        m_table = bigEndian(trailer + 24, 8);
        const std::size_t objectsEnd = m_size - 32;
        m_valid = m_offsetSize >= 1 && m_offsetSize <= 8 && m_refSize >= 1 && m_refSize <= 8 && m_table >= 8
            && m_table <= objectsEnd && m_count <= (objectsEnd - m_table) / m_offsetSize && m_top < m_count;
    }

    bool valid() const { return m_valid; }
    std::uint64_t count() const { return m_count; }
    std::uint64_t top() const { return m_top; }

    // The object references of object `index` and whether it is a container;
    // false when the object lies outside the data.
    bool members(std::uint64_t index, std::vector<std::uint64_t> &out, bool &container) const
    {
        out.clear();
        container = false;
        const std::uint64_t at = bigEndian(m_data + m_table + index * m_offsetSize, m_offsetSize);
        if (at < 8 || at >= m_table)
            return false;
        const std::uint8_t marker = m_data[at];
        const int type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return true;
        container = true;
        std::uint64_t length = marker & 0x0F;
        std::uint64_t pos = at + 1;
        if (length == 0x0F) {
            // The length follows as an integer object: 0x1N, then 2^N bytes.
            if (pos >= m_table || (m_data[pos] >> 4) != 0x1 || (m_data[pos] & 0x0F) > 3)
                return false;
            const std::uint64_t width = std::uint64_t(1) << (m_data[pos] & 0x0F);
            if (pos + 1 + width > m_table)
                return false;
            length = bigEndian(m_data + pos + 1, std::size_t(width));
            pos += 1 + width;
        }
        const std::uint64_t refs = type == 0xD ? length * 2 : length;
        if (length > m_table || refs > (m_table - pos) / m_refSize)
            return false;
        out.reserve(std::size_t(refs));
        for (std::uint64_t r = 0; r < refs; ++r) {
            const std::uint64_t member = bigEndian(m_data + pos + r * m_refSize, m_refSize);
            if (member >= m_count)
                return false;
            out.push_back(member);
        }
        return true;
    }

private:
    static std::uint64_t bigEndian(const std::uint8_t *p, std::size_t width)
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | p[i];
        return value;
    }

    const std::uint8_t *m_data;
    std::size_t m_size;
    bool m_valid = false;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_top = 0;
    std::uint64_t m_table = 0;
};

// Depth-first without recursion; each object's depth is worked out once, so
// shared members cost nothing more and the walk is linear in the data.
std::optional<int> binaryDepth(const QByteArray &data, int limit)
{
    const BinaryPlist plist(data);
    if (!plist.valid())
        return std::nullopt;
    constexpr int unvisited = -1;
    constexpr int inProgress = -2;
    std::vector<int> depth(std::size_t(plist.count()), unvisited);
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> members;
        std::size_t next = 0;
        int deepest = 0;
        bool container = false;
    };
    std::vector<Frame> stack;
    auto enter = [&](std::uint64_t object) {
        Frame frame{object, {}, 0, 0, false};
        if (!plist.members(object, frame.members, frame.container))
            return false;
        depth[object] = inProgress;
        stack.push_back(std::move(frame));
        return true;
    };
    if (!enter(plist.top()))
        return std::nullopt;
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next == frame.members.size()) {
            const int own = frame.container ? frame.deepest + 1 : 0;
            depth[frame.object] = own;
            stack.pop_back();
            if (own > limit)
                return limit + 1;
            if (!stack.empty())
                stack.back().deepest = std::max(stack.back().deepest, own);
            continue;
        }
        const std::uint64_t member = frame.members[frame.next++];
        if (depth[member] == inProgress)
            return std::nullopt; // a container inside itself
        if (depth[member] >= 0) {
            frame.deepest = std::max(frame.deepest, depth[member]);
            continue;
        }
        if (!enter(member))
            return std::nullopt;
    }
    return depth[plist.top()];
}

} // namespace

std::optional<int> nestingDepth(const QByteArray &data, int limit)
{
    if (data.startsWith("bplist00"))
        return binaryDepth(data, limit);
    return xmlDepth(data, limit);
}

} // namespace brindle::propertyListBounds
