/*
 * Turns a caught exception into a type name and a message for the log. describeError rethrows the
 * pointer to learn what it holds, and the helpers add a backend answer's body or make a type name
 * readable. The body goes in as received, so the message must be scrubbed before it is written.
 */
#include "core/observability/error_description.h"

#include "core/network/api_exception.h"
#include "domain/json_reader.h"

#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace corvanta {

namespace {

// Enough of an error answer's body to tell what the backend said.
constexpr qsizetype kBodyExcerptLength = 300;

QString bodyText(const JsonValue &data)
{
    if (data.isString())
        return data.toString();
    // Structured bodies are written back as JSON; numbers, booleans and null give no text, so
    // apiMessage then returns the detail alone.
    if (data.isMap() || data.isArray())
        return QString::fromUtf8(toJsonBytes(data));
    return {};
}

QString apiMessage(const ApiException &error)
{
    const QString body = error.response() ? bodyText(error.response()->data) : QString();
    if (body.isEmpty())
        return error.detail();
    return error.detail() + QStringLiteral(", body: ") + body.left(kBodyExcerptLength);
}

// The readable name of the exception's dynamic type ("corvanta::JsonSyntaxError").
QString exceptionTypeName(const std::exception &exception)
{
    // typeid on a reference to a polymorphic class gives the thrown object's own type, not
    // std::exception.
    const char *name = typeid(exception).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0 && demangled)
        return QString::fromUtf8(demangled.get());
#endif
    return QString::fromUtf8(name);
}

} // namespace

ErrorDescription describeError(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered first.
    if (!error)
        return {QStringLiteral("unknown"), QStringLiteral("no error was given")};
    try {
        // Handlers are tried in order, so the specific types must stay above std::exception.
        std::rethrow_exception(error);
    } catch (const ApiException &exception) {
        return {QStringLiteral("ApiException(%1)")
                    .arg(QLatin1String(apiErrorKindName(exception.kind()))),
                apiMessage(exception)};
    } catch (const MalformedResponseException &exception) {
        return {QStringLiteral("MalformedResponseException"), exception.message()};
    } catch (const std::exception &exception) {
        return {exceptionTypeName(exception), QString::fromUtf8(exception.what())};
    } catch (...) {
        return {QStringLiteral("unknown"), QString()};
    }
}

} // namespace corvanta
