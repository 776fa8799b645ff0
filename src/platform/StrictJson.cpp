#include "platform/StrictJson.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace brindle::strictJson {

void fail(const std::string &what)
{
    throw DecodeError(what);
}

namespace {

// Far deeper than any document of the program; a bound keeps every later
// walk over the value short.
constexpr std::size_t maximumDepth = 64;

// Builds the document as the parser reads it, appending each member in
// order. The ordered object type looks for an existing key on every insert,
// which makes an object of n members cost n * n; a set of the keys seen in
// each open object finds a repeated one in constant time instead, and a
// repeated member is refused (no real document has one, and which of the two
// counts would be a guess).
class LinearBuilder {
public:
    explicit LinearBuilder(Json &root)
        : m_root(root)
    { }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t &) { return add(Json(value)); }
    bool string(Json::string_t &value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t &) { return false; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t &name)
    {
        if (!m_keys.back().insert(name).second) {
            m_fault = "it has the member \"" + name + "\" more than once";
            return false;
        }
        m_key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const Json::exception &)
    {
        // Syntax errors, invalid UTF-8, and numbers beyond any integer or double.
        m_fault = "it is not valid JSON";
        return false;
    }

    const std::string &fault() const { return m_fault; }

private:
    bool add(Json &&value) { return place(std::move(value)) != nullptr; }

    Json *place(Json &&value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json &parent = *m_open.back();
        if (parent.is_array()) {
            auto &items = parent.get_ref<Json::array_t &>();
            items.push_back(std::move(value));
            return &items.back();
        }
        // The key was checked new; the plain vector append skips the search.
        auto &members = static_cast<Json::object_t::Container &>(parent.get_ref<Json::object_t &>());
        members.emplace_back(std::move(m_key), std::move(value));
        return &members.back().second;
    }

    bool open(Json &&container)
    {
        if (m_open.size() >= maximumDepth) {
            m_fault = "it is nested more than " + std::to_string(maximumDepth) + " levels deep";
            return false;
        }
        // An open container's parent gets nothing new until it closes, so the pointer stays valid.
        m_open.push_back(place(std::move(container)));
        m_keys.emplace_back();
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        m_keys.pop_back();
        return true;
    }

    Json &m_root;
    std::vector<Json *> m_open;
    std::vector<std::unordered_set<std::string>> m_keys;
    std::string m_key;
    std::string m_fault;
};

} // namespace

Json parseObject(const QByteArray &data)
{
    Json j;
    LinearBuilder builder(j);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(data.constBegin(), data.constEnd(), &builder);
    } catch (const Json::exception &) {
        fail("it is not valid JSON");
    }
    if (!parsed)
        fail(builder.fault().empty() ? std::string("it is not valid JSON") : builder.fault());
    if (!j.is_object())
        fail("it is not a JSON object");
    return j;
}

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

Error decodingError(const QString &source, const DecodeError &error)
{
    return Error(Error::platformDomain, 0,
                 QStringLiteral("The data \"%1\" couldn't be read because it isn't in the correct format: %2.")
                     .arg(source, QString::fromUtf8(error.what())));
}

} // namespace brindle::strictJson
