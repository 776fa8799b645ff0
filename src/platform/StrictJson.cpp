#include "platform/StrictJson.h"

#include <cmath>
#include <limits>

namespace brindle::strictJson {

void fail(const std::string &what)
{
    throw DecodeError(what);
}

Json parseObject(const QByteArray &data)
{
    Json j;
    try {
        j = Json::parse(data.constBegin(), data.constEnd());
    } catch (const Json::exception &) {
        // Syntax errors, invalid UTF-8, and numbers beyond any integer or double.
        fail("it is not valid JSON");
    }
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
