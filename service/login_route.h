#pragma once
// The account host's login: "/accounts/ClientLogin", a POST of the form
// "Email=...&Passwd=...&service=youtube&source=...". A good login answers
// lines "SID=", "LSID=" and "Auth=" (the token line); a bad one 403 with
// "Error=BadAuthentication".

#include "service/service_message.h"

// Answers a login request; false for any other path.
bool answer_login(const Service_Request& request, Service_Reply& reply);
