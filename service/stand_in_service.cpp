#include "service/stand_in_service.h"

#include "service/catalogue.h"
#include "service/generated_video.h"
#include "service/hostile_bodies.h"
#include "service/media_files.h"
#include "service/paced_body.h"
#include "service/request_log.h"
#include "service/request_target.h"
#include "service/service_routes.h"
#include "service/stop_signal.h"
#include "service/test_hooks.h"
#include "service/update_files.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Enough for the clients' parallel transfers and some stalled bodies.
constexpr size_t worker_count = 32;

// A plain or a TLS server.
template <typename Server> class Stoppable_Server : public Server {
public:
    using Server::Server;

    // Closes the listening socket, which ends the accept loop. Unlike
    // Server::stop this also holds when the loop has not started yet.
    void stop_listening()
    {
        // The exchange lets only the first caller find the socket and close it; a second call does
        // nothing.
        socket_t socket = this->svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET) {
            ::shutdown(socket, SHUT_RDWR);
            ::close(socket);
        }
    }
};

// Keeps the concrete server type, which the httplib::Server pointer in Impl no longer shows, so
// stop can reach stop_listening.
template <typename Server> std::function<void()> listening_stopper(Stoppable_Server<Server>* server)
{
    return [server] { server->stop_listening(); };
}

// A peer that hangs up must not end the process. Threads the caller makes
// after this inherit the mask, so the workers are covered too.
void block_broken_pipe_signal()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace

// The catalogue and the media are const after construction and read by every worker. start and
// stop manage server, listener, address and port.
struct Stand_In_Service::Impl {
    // An empty media_dir takes the directory the build configured.
    explicit Impl(const std::string& media_dir)
        : media(media_dir.empty() ? std::string(CORVID_SERVICE_MEDIA_DIR) : media_dir),
          update(CORVID_SERVICE_INSTALLER)
    {
    }

    bool start(const std::string& address, int port, const Service_Tls* tls);
    std::string own_host() const;
    Service_Reply answer(const Service_Request& request) const;
    void handle(const httplib::Request& http, httplib::Response& response);
    void send(Service_Reply reply, const std::string& path, httplib::Response& response);

    const Catalogue catalogue;
    const Media_Store media;
    Test_Hooks hooks;
    Update_Files update;
    Generated_Videos generated;
    Hostile_Bodies hostile;
    Request_Log log;
    Stop_Signal stop_signal;
    std::unique_ptr<httplib::Server> server;
    std::function<void()> stop_listening;
    std::thread listener;
    std::string address;
    // Atomic because host() may read it from other threads while start and stop write it.
    std::atomic<int> port{0};
};

std::string Stand_In_Service::Impl::own_host() const
{
    std::string name = address;
    // An empty or wildcard address is reported as the loopback address, and an IPv6 one is put in
    // brackets so it works in a URL: "::1" with port 8080 gives "[::1]:8080".
    if (name.empty() || name == "0.0.0.0")
        name = "127.0.0.1";
    else if (name.find(':') != std::string::npos)
        name = "[" + name + "]";
    return name + ":" + std::to_string(port.load());
}

void Stand_In_Service::Impl::handle(const httplib::Request& http, httplib::Response& response)
{
    // Logged before any check, so refused and failed requests appear too, with their raw target.
    Logged_Request logged{http.method, http.target, http.get_header_value("Host"),
                          http.get_header_value("Referer"), http.body};
    log.add(logged);

    Request_Target target = read_request_target(http.target, own_host());
    if (target.refused) {
        send(text_reply(403, "Not a proxy for " + target.host), std::string(), response);
        return;
    }
    Service_Request request;
    request.method = http.method;
    split_target(target.origin_form, request.path, request.query);
    // The host used in replies comes from the absolute target, else from the Host header, else
    // from the service's own address.
    request.host = !target.host.empty() ? target.host : !logged.host.empty() ? logged.host : own_host();
    request.body = http.body;

    // With a failure status set for the path, the generated and hostile bodies are skipped and the
    // failure text goes through send, so pacing hooks still apply to it.
    int failure = hooks.failure_for(request.path);
    if (!failure && (generated.answer(catalogue, request, response, stop_signal) ||
                     hostile.answer(catalogue, request, response, stop_signal)))
        return;
    send(failure ? text_reply(failure, "Failed on request") : answer(request), request.path, response);
}

Service_Reply Stand_In_Service::Impl::answer(const Service_Request& request) const
{
    // Redirect hooks come first, then bodies given to serve_body, then the update files, then the
    // catalogue routes.
    const std::string location = hooks.redirect_for(request.path);
    if (!location.empty())
        return redirect_reply(location);
    Service_Reply reply;
    if (hostile.body_for(request.path, reply) || update.answer(request, reply))
        return reply;
    return answer_request(catalogue, media, request);
}

void Stand_In_Service::Impl::send(Service_Reply reply, const std::string& path,
                                  httplib::Response& response)
{
    response.status = reply.status;
    if (!reply.location.empty())
        response.set_header("Location", reply.location);
    // An empty path, as in the refusal above, is never paced.
    std::optional<Body_Pacing> pacing = path.empty() ? std::nullopt : hooks.pacing_for(path);
    if (!pacing) {
        response.set_content(reply.body, reply.content_type);
        return;
    }
    // The body moves into shared ownership because the provider outlives this call; the library is
    // given its full size up front.
    auto body = std::make_shared<const std::string>(std::move(reply.body));
    response.set_content_provider(body->size(), reply.content_type,
                                  paced_body(body, *pacing, stop_signal));
}

Stand_In_Service::Stand_In_Service(const std::string& media_dir)
    : impl(std::make_unique<Impl>(media_dir))
{
}

Stand_In_Service::~Stand_In_Service()
{
    // Stopping here joins the listener before Impl and its server are destroyed.
    stop();
}

bool Stand_In_Service::start(const std::string& address, int port)
{
    return impl->start(address, port, nullptr);
}

bool Stand_In_Service::start(const std::string& address, int port, const Service_Tls& tls)
{
    return impl->start(address, port, &tls);
}

bool Stand_In_Service::Impl::start(const std::string& listen_address, int listen_port,
                                   const Service_Tls* tls)
{
    // A second start on a running service fails.
    if (server)
        return false;
    std::unique_ptr<httplib::Server> made;
    if (tls) {
        auto secure = std::make_unique<Stoppable_Server<httplib::SSLServer>>(
            tls->certificate_file.c_str(), tls->key_file.c_str());
        // A certificate or key that cannot be loaded leaves the server invalid: start fails and
        // nothing is kept.
        if (!secure->is_valid())
            return false;
        stop_listening = listening_stopper(secure.get());
        made = std::move(secure);
    } else {
        auto plain = std::make_unique<Stoppable_Server<httplib::Server>>();
        stop_listening = listening_stopper(plain.get());
        made = std::move(plain);
    }
    httplib::Server& listener_server = *made;
    listener_server.new_task_queue = [] { return new httplib::ThreadPool(worker_count); };
    // An idle kept-alive connection holds a worker until this runs out, and
    // stop() waits for the workers.
    listener_server.set_keep_alive_timeout(1);
    // Headers and body leave in separate writes: without this the body
    // waits for the client's delayed acknowledgement, 40 ms an answer.
    listener_server.set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, with which a second service
    // could share a port that is taken.
    listener_server.set_socket_options([](socket_t socket) {
        // Sets only SO_REUSEADDR, so a port still in TIME_WAIT can be bound again.
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    // Matches any path, line breaks included, so every GET and POST reaches handle.
    const char any_path[] = "[\\s\\S]*";
    listener_server.Get(any_path, handler);
    listener_server.Post(any_path, handler);

    // Port 0 asks the system for a free port and keeps the one bound; a fixed port gives -1 when
    // binding fails. Either way, a result that is not positive means failure.
    int bound = listen_port == 0
                    ? listener_server.bind_to_any_port(listen_address)
                    : (listener_server.bind_to_port(listen_address, listen_port) ? listen_port : -1);
    if (bound <= 0)
        return false;
    address = listen_address;
    port = bound;
    // Cleared for this run, so a service that was stopped and started again does not end new
    // bodies at once.
    stop_signal.reset();
    // Stored only after a successful bind, so after a failed start the check above still lets
    // another start try.
    server = std::move(made);
    listener = std::thread([running = server.get()] {
        // Blocks SIGPIPE in this thread before listen_after_bind starts the workers, which inherit
        // the mask.
        block_broken_pipe_signal();
        running->listen_after_bind();
    });
    return true;
}

void Stand_In_Service::stop()
{
    if (!impl->server)
        return;
    // Raised first, so workers blocked in stalled or paced bodies return and the join below can
    // finish.
    impl->stop_signal.raise();
    impl->stop_listening();
    impl->listener.join();
    impl->server.reset();
    // Port 0 is what port() reports for a stopped service.
    impl->port = 0;
}

int Stand_In_Service::port() const
{
    return impl->port;
}

std::string Stand_In_Service::host() const
{
    return impl->own_host();
}

std::vector<Logged_Request> Stand_In_Service::requests() const
{
    return impl->log.all();
}

void Stand_In_Service::clear_requests()
{
    impl->log.clear();
}

void Stand_In_Service::pace_responses(const std::string& path_prefix, const Body_Pacing& pacing)
{
    impl->hooks.pace(path_prefix, pacing);
}

void Stand_In_Service::fail_responses(const std::string& path_prefix, int status)
{
    impl->hooks.fail(path_prefix, status);
}

void Stand_In_Service::serve_generated_video(const std::string& id, uint64_t size)
{
    impl->generated.serve(id, size);
}

void Stand_In_Service::serve_endless_feed(const std::string& path_prefix)
{
    impl->hostile.serve_endless_feed(path_prefix);
}

void Stand_In_Service::serve_body(const std::string& path, const std::string& body,
                                  const std::string& content_type)
{
    impl->hostile.serve_body(path, body, content_type);
}

std::string Stand_In_Service::hls_playlist(const std::string& host)
{
    return Hostile_Bodies::hls_playlist(host);
}

void Stand_In_Service::redirect_responses(const std::string& path_prefix,
                                          const std::string& location)
{
    impl->hooks.redirect(path_prefix, location);
}

void Stand_In_Service::set_update_description(const std::string& document)
{
    impl->update.set_description(document);
}

void Stand_In_Service::set_installer(const std::string& bytes)
{
    impl->update.set_installer(bytes);
}

std::string Stand_In_Service::installer_path()
{
    // Update_Files defines the installer's address; this passes it on to tests.
    return Update_Files::INSTALLER_PATH;
}

Service_Tls Stand_In_Service::build_certificate(const std::string& name)
{
    // Pairs NAME.pem with NAME.key in the build's TLS directory; whether the files exist is only
    // found out when start loads them.
    const std::string base = std::string(CORVID_SERVICE_TLS_DIR) + "/" + name;
    return {base + ".pem", base + ".key"};
}

void Stand_In_Service::clear_hooks()
{
    // Resets every kind of hook in one call; the request log is kept, and clear_requests empties
    // it on its own.
    impl->hooks.clear();
    impl->generated.clear();
    impl->hostile.clear();
    impl->update.clear();
}

std::vector<std::string> Stand_In_Service::video_ids() const
{
    std::vector<std::string> ids;
    for (const Catalogue_Video& video : impl->catalogue.videos())
        ids.push_back(video.id);
    return ids;
}

std::vector<std::string> Stand_In_Service::video_ids_with_sound(const std::string& codec) const
{
    std::vector<std::string> ids;
    for (const Catalogue_Video& video : impl->catalogue.videos())
        if (codec == video.media->sound)
            ids.push_back(video.id);
    return ids;
}

std::string Stand_In_Service::video_file(const std::string& id) const
{
    const Catalogue_Video* video = impl->catalogue.find(id);
    // An unknown id gives an empty path rather than an error.
    return video ? impl->media.path(video->media->file) : std::string();
}

std::string Stand_In_Service::video_token(const std::string& id) const
{
    const Catalogue_Video* video = impl->catalogue.find(id);
    return video ? video->token : std::string();
}
