/*
 * Builds plain-text and redirect replies: each text body gains a trailing newline, and a redirect
 * is a 302 whose body reads "Moved".
 */
#include "service/service_message.h"

Service_Reply text_reply(int status, const std::string& text)
{
    Service_Reply reply;
    reply.status = status;
    reply.body = text + "\n";
    return reply;
}

Service_Reply redirect_reply(const std::string& location)
{
    Service_Reply reply = text_reply(302, "Moved");
    reply.location = location;
    return reply;
}
