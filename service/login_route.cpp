#include "service/login_route.h"

#include "service/stand_in_service.h"

namespace {

const char good_login_reply[] = "SID=DQAAAIgAAADcorvidSession\n"
                                "LSID=DQAAAIkAAADcorvidLongSession\n"
                                "Auth=DQAAAIwAAAC7corvidStandInAuthToken0123456789\n";

} // namespace

bool answer_login(const Service_Request& request, Service_Reply& reply)
{
    if (request.path != "/accounts/ClientLogin")
        return false;
    // A request on the right path with the wrong method still counts as answered, with 405, so no
    // later route sees it.
    if (request.method != "POST") {
        reply = text_reply(405, "Error=BadRequest");
        return true;
    }
    Query form = parse_query(request.body);
    bool known = query_value(form, "Email") == Stand_In_Service::account_email &&
                 query_value(form, "Passwd") == Stand_In_Service::account_password;
    if (!known) {
        reply = text_reply(403, "Error=BadAuthentication");
        return true;
    }
    // A fresh reply, so status 200 and plain text whatever `reply` held before.
    reply = Service_Reply();
    reply.body = good_login_reply;
    return true;
}
