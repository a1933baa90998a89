/*
 * Pairs one immutable integer with a table of named compile-time constants, so callers can compare
 * getStatusCode() with a name instead of a bare number. The table and the stored value are
 * independent: nothing checks a code against the names, so a code without a name is kept as it
 * came. NetClientImpl::HttpClientResponse makes one from the connection's response code and hands
 * it out through getStatus().
 */
#pragma once
// The status code of an HTTP response, with names for the common codes; -1 when the code was unreadable.

#include <cstdint>

#include "vuz/utils/Object.h"

namespace vuz {

class HttpStatus : public Object {
public:
    static constexpr int32_t SC_CONTINUE = 100;
    static constexpr int32_t SC_SWITCHING_PROTOCOLS = 101;
    static constexpr int32_t SC_PROCESSING = 102;
    static constexpr int32_t SC_OK = 200;
    static constexpr int32_t SC_CREATED = 201;
    static constexpr int32_t SC_ACCEPTED = 202;
    static constexpr int32_t SC_NON_AUTHORITATIVE_INFORMATION = 203;
    // A 204 response carries no body by definition, so an empty result beside it is not a sign of
    // failure.
    static constexpr int32_t SC_NO_CONTENT = 204;
    static constexpr int32_t SC_RESET_CONTENT = 205;
    static constexpr int32_t SC_PARTIAL_CONTENT = 206;
    static constexpr int32_t SC_MULTI_STATUS = 207;
    static constexpr int32_t SC_MULTIPLE_CHOICES = 300;
    static constexpr int32_t SC_MOVED_PERMANENTLY = 301;
    static constexpr int32_t SC_MOVED_TEMPORARILY = 302;
    static constexpr int32_t SC_SEE_OTHER = 303;
    // Answers a conditional request and has no body either; despite its 3xx number it names no new
    // location to follow.
    static constexpr int32_t SC_NOT_MODIFIED = 304;
    static constexpr int32_t SC_USE_PROXY = 305;
    static constexpr int32_t SC_TEMPORARY_REDIRECT = 307;
    static constexpr int32_t SC_BAD_REQUEST = 400;
    static constexpr int32_t SC_UNAUTHORIZED = 401;
    static constexpr int32_t SC_PAYMENT_REQUIRED = 402;
    static constexpr int32_t SC_FORBIDDEN = 403;
    static constexpr int32_t SC_NOT_FOUND = 404;
    static constexpr int32_t SC_METHOD_NOT_ALLOWED = 405;
    static constexpr int32_t SC_NOT_ACCEPTABLE = 406;
    static constexpr int32_t SC_PROXY_AUTHENTICATION_REQUIRED = 407;
    static constexpr int32_t SC_REQUEST_TIMEOUT = 408;
    static constexpr int32_t SC_CONFLICT = 409;
    static constexpr int32_t SC_GONE = 410;
    static constexpr int32_t SC_LENGTH_REQUIRED = 411;
    static constexpr int32_t SC_PRECONDITION_FAILED = 412;
    static constexpr int32_t SC_REQUEST_TOO_LONG = 413;
    static constexpr int32_t SC_REQUEST_URI_TOO_LONG = 414;
    static constexpr int32_t SC_UNSUPPORTED_MEDIA_TYPE = 415;
    static constexpr int32_t SC_REQUESTED_RANGE_NOT_SATISFIABLE = 416;
    static constexpr int32_t SC_EXPECTATION_FAILED = 417;
    // Neither 419 nor 420 is a registered HTTP status, so what a server means by them can differ.
    static constexpr int32_t SC_INSUFFICIENT_SPACE_ON_RESOURCE = 419;
    static constexpr int32_t SC_METHOD_FAILURE = 420;
    static constexpr int32_t SC_UNPROCESSABLE_ENTITY = 422;
    static constexpr int32_t SC_LOCKED = 423;
    static constexpr int32_t SC_FAILED_DEPENDENCY = 424;
    static constexpr int32_t SC_INTERNAL_SERVER_ERROR = 500;
    static constexpr int32_t SC_NOT_IMPLEMENTED = 501;
    static constexpr int32_t SC_BAD_GATEWAY = 502;
    static constexpr int32_t SC_SERVICE_UNAVAILABLE = 503;
    static constexpr int32_t SC_GATEWAY_TIMEOUT = 504;
    static constexpr int32_t SC_HTTP_VERSION_NOT_SUPPORTED = 505;
    static constexpr int32_t SC_INSUFFICIENT_STORAGE = 507;

    // Takes any value without a range check: 299 is stored as 299 and -1 as -1, so callers need a
    // branch for codes outside the table.
    explicit HttpStatus(int32_t statusCode) : statusCode(statusCode) {}
    int32_t getStatusCode() const { return statusCode; }

private:
    // Set once and never changed, so threads can share a status without a lock; being const, it
    // also rules out assigning one HttpStatus to another.
    const int32_t statusCode;
};

} // namespace vuz
