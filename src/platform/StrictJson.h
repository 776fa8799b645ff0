#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

// Strict reading of JSON documents from outside: every required member is
// there, every value has exactly its type, and any fault (syntax, a number
// beyond range, a wrong type) becomes one decoding error naming the file.
namespace brindle::strictJson {

using Json = nlohmann::ordered_json;

// A decoding fault inside a document; `decode` turns it into the program's error.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string &what);

// Parses a whole document that must be a JSON object.
Json parseObject(const QByteArray &data);

// A missing or null member is absent.
const Json *member(const Json &object, const char *key);
const Json &required(const Json &object, const char *key);

qint64 integer(const Json &value, const char *key);
double number(const Json &value, const char *key); // finite
bool boolean(const Json &value, const char *key);
QString text(const Json &value, const char *key);
const Json &array(const Json &value, const char *key);
const Json &object(const Json &value, const char *key);
QStringList texts(const Json &value, const char *key);

// The error the program reports for a document that did not decode.
Error decodingError(const QString &source, const DecodeError &error);

// Runs `decode` over the parsed object and turns every decoding fault into
// the program's error.
template <typename Decode>
auto decode(const QByteArray &data, const QString &source, Decode decode)
{
    try {
        return decode(parseObject(data));
    } catch (const DecodeError &e) {
        throw decodingError(source, e);
    } catch (const Json::exception &e) {
        throw decodingError(source, DecodeError(e.what()));
    }
}

} // namespace brindle::strictJson
