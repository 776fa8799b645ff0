// The nesting bound checked before libplist sees outside data: whenever the
// counted depth lets data through, the list libplist builds from it must be
// no deeper than counted (give or take an empty leaf container), or a deeper
// file could slip past the bound.
#include "platform/PropertyListBounds.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Small enough that a miscount shows quickly, large enough for real lists.
constexpr int kLimit = 48;

// The deepest nesting of arrays and dictionaries under `top`, without
// recursion; stops counting once past `limit`.
int treeDepth(plist_t top, int limit)
{
    int deepest = 0;
    std::vector<std::pair<plist_t, int>> pending{{top, 0}};
    while (!pending.empty()) {
        const auto [node, above] = pending.back();
        pending.pop_back();
        const plist_type type = plist_get_node_type(node);
        if (type != PLIST_ARRAY && type != PLIST_DICT)
            continue;
        const int own = above + 1;
        deepest = std::max(deepest, own);
        if (deepest > limit)
            return deepest;
        if (type == PLIST_ARRAY) {
            const uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i)
                pending.emplace_back(plist_array_get_item(node, i), own);
        } else {
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                char *key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iterator, &key, &value);
                std::free(key);
                if (!value)
                    break;
                pending.emplace_back(value, own);
            }
            std::free(iterator);
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<int> counted = propertyListBounds::nestingDepth(bytes, kLimit);
    if (counted && *counted > kLimit + 1)
        std::abort(); // the count must stop once past the limit
    if (!counted || *counted > kLimit || bytes.isEmpty())
        return 0;
    plist_t node = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &node);
    if (!node)
        return 0;
    const int built = treeDepth(node, *counted);
    plist_free(node);
    // An empty-element tag (<array/>) is not counted in XML: it nests
    // nothing, so it can only add one level, a leaf.
    if (built > *counted + 1)
        std::abort();
    return 0;
}
