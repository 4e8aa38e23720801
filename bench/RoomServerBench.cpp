// links: engine_net multiplayer_messages
// Fan-out of 15 Hz serialisation streams: N simulated clients in each of R
// rooms, each owning one view and streaming a 200-byte item 15 times a second,
// through our room server over ENet on 127.0.0.1; then the same fan-out through
// a NATS server (the Debian package nats-server, found on PATH at run time, one
// subject per room; the comparison is skipped without it: apt-get install
// nats-server). Each runs quiet (load:0) and under a CPU load of the
// benchmark's own (load:1: a busy thread on each of half the cores, started
// before the clients and stopped after the measuring).
// Reported: delivered messages per second, server CPU per delivered message
// (every thread of the server: our relay thread and its hosts' and sending threads,
// or the whole nats-server process), end-to-end latency percentiles, and the
// datagrams the kernel dropped at the server's sockets and at the clients'.
// BM_AvatarPoseFanout streams encoded avatar poses instead (8 animator
// parameters), each receiver decoding every one with the hardened decoder;
// latency runs from before encoding to after decoding.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/net/RoomServer.h"
#include "engine/net/Transport.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace {

using namespace engine;
using namespace engine::net;
using Clock = std::chrono::steady_clock;

// Measures how fast and at what CPU cost a server fans small timed messages out to the members of
// a room. Driver threads each poll a share of the simulated clients, send on a schedule and note
// the latency of what arrives, using a send time carried inside the message. Clients, drivers and
// room server share one process, while nats-server is a child process, so CPU is read per thread
// for the first and per process for the second. The main thread sets everything up, waits for it
// to settle and opens the window through Tally::measuring. Drivers must be joined before
// Tally::Report, because their samples reach the tally only when they end.
constexpr double kRate = 15.0;
// The first eight bytes carry the send time, so this must stay at least that large.
constexpr size_t kPayload = 200;
constexpr double kWarmupSeconds = 1.0;
// The rates in ReportStages and Tally::Report divide by this length, so it has to match the time
// the window is really open.
constexpr double kMeasureSeconds = 3.0;
constexpr int kClientThreads = 8; // per 200 clients

// The simulated clients' threads: 8 for a room of 200, more for more rooms,
// never more than the machine's cores.
int ClientThreads(int clients) {
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The division rounds up to whole groups of 200: 25 or 200 clients give 8 threads, 2,000 ask
    // for 80. The upper limit is the core count but at least 8, so 2,000 clients on 16 cores get
    // 16 threads, and a machine with 4 cores still gets 8.
    return std::clamp(kClientThreads * ((clients + 199) / 200), 1, std::max(kClientThreads, cores));
}

int64_t NowNs() {
    // Sender and receiver read the same steady clock on one machine, so stamps can be subtracted
    // directly and a change of the wall clock does not disturb them.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// User and system seconds of a /proc stat file.
double StatCpuSeconds(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The thread or process name stands in parentheses and may itself hold spaces or parentheses,
    // so counting starts after the last one. A file that could not be read has none and counts as
    // 0 seconds.
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::stringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // The first field after the name is number 3 of the stat line, which makes 14 the user time
    // and 15 the system time.
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    // Both times are in clock ticks: 250 user and 50 system ticks at 100 ticks per second give 3
    // seconds.
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The room server's CPU seconds: its relay thread and the threads of its
// transport (its hosts' "net-host" and any "datagram-send" threads).
double RoomServerCpuSeconds(pid_t servicingThread) {
    // The simulated clients run in this same process, so the process total would charge their work
    // to the server. Summing chosen threads avoids that. The relay thread is found by its id, the
    // transport's threads by name, so renaming those threads would silently drop their time from
    // the sum.
    double total = StatCpuSeconds("/proc/self/task/" + std::to_string(servicingThread) + "/stat");
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return total;
    while (dirent* entry = readdir(dir)) {
        std::string task = entry->d_name;
        if (task == "." || task == "..") continue;
        std::ifstream comm("/proc/self/task/" + task + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name == "net-host" || name == "datagram-send") total += StatCpuSeconds("/proc/self/task/" + task + "/stat");
    }
    closedir(dir);
    return total;
}

// Datagrams the kernel dropped at this process's UDP sockets for want of
// buffer space, those bound to the server's port and the others (the
// simulated clients'), so a shortfall shows where it was lost.
struct SocketDrops {
    uint64_t server = 0, clients = 0;
};
// The kernel's table lists the UDP sockets of other processes too, so the inode numbers of this
// process's sockets are collected first and used as a filter. The drop counts run from the
// creation of each socket, which is why callers take a reading before and after and subtract.
SocketDrops UdpSocketDrops(uint16_t serverPort) {
    std::set<std::string> mine;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            char target[64];
            std::string link = std::string("/proc/self/fd/") + entry->d_name;
            // One byte is held back because readlink does not terminate the string it writes.
            ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            target[n] = 0;
            std::string t = target;
            // "socket:[12345]" has 14 characters. Skipping the 8 of the prefix and leaving out the
            // closing bracket takes 14 - 9 = 5 characters, "12345".
            if (t.starts_with("socket:[")) mine.insert(t.substr(8, t.size() - 9));
        }
        closedir(dir);
    }
    SocketDrops out;
    std::ifstream in("/proc/net/udp");
    std::string line;
    char port[16];
    // The table shows ports as four upper-case hex digits after the address, so port 5055 is
    // matched as ":13BF".
    std::snprintf(port, sizeof port, ":%04X", serverPort);
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        // Split at white space, a full row has 13 fields: the local address is at index 1, the
        // inode at 9 and the drop count last. Shorter rows are passed over.
        if (f.size() < 13 || !mine.count(f[9])) continue;
        uint64_t drops = std::stoull(f.back());
        (f[1].ends_with(port) ? out.server : out.clients) += drops;
    }
    return out;
}

// A busy thread on each of half the machine's cores for as long as it lives:
// the shared host's other work, bounded and the same in every run.
class CpuLoad {
public:
    explicit CpuLoad(bool on) {
        if (!on) return;
        // 16 cores give 8 threads. The lower bound keeps one thread where half the count rounds
        // down to 0 or the count is unknown.
        unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
        for (unsigned i = 0; i < threads; ++i)
            threads_.emplace_back([this] {
                // Volatile makes the compiler carry out each store; otherwise it could remove a
                // calculation whose result nobody reads.
                volatile uint64_t x = 1;
                // The flag is looked at once per 100,000 steps, so the thread spends its time
                // computing and still ends soon after the destructor sets it.
                while (!stop_)
                    for (int k = 0; k < 100000; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
            });
    }
    ~CpuLoad() {
        // The flag must be set before joining, since the threads have no other way to end. A
        // destroyed CpuLoad has therefore left no thread running.
        stop_ = true;
        for (auto& t : threads_) t.join();
    }
    size_t threads() const { return threads_.size(); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// What the receivers saw during the measuring window. Each receiving thread
// keeps its own record and hands it over when it ends: one lock shared by
// every arrival held up the receivers themselves on a busy host, and their
// wait was counted as the server's latency.
struct Tally {
    // Guards latenciesMs while recorders hand over. Report reads the samples without it and so may
    // run only after the receiving threads have been joined.
    std::mutex mutex;
    std::vector<double> latenciesMs;
    std::atomic<uint64_t> delivered{0};
    // Set and cleared by the main thread and read by the recorders on arrival. What counts is when
    // a message arrives, so one sent just before the window opened is included.
    std::atomic<bool> measuring{false};

    class Recorder {
    public:
        // Room for 262,144 samples is taken up front so that the vector need not grow inside the
        // window. A full room of 200 delivers 200 * 199 * 15 * 3 = 1,791,000 messages, about
        // 224,000 for each of 8 threads. Runs with more messages per thread still work, but then
        // the vector grows.
        explicit Recorder(Tally& tally) : tally_(tally) { mine_.reserve(1 << 18); }
        ~Recorder() {
            // Runs as the driver function returns, so the lock is taken once per thread, after its
            // last arrival.
            std::lock_guard lock(tally_.mutex);
            tally_.latenciesMs.insert(tally_.latenciesMs.end(), mine_.begin(), mine_.end());
            tally_.delivered += mine_.size();
        }
        void Record(int64_t sentNs) {
            // The clock is read here, so whatever the caller does with a message before this call
            // is part of its latency.
            if (tally_.measuring) mine_.push_back(static_cast<double>(NowNs() - sentNs) / 1e6);
        }
        bool measuring() const { return tally_.measuring; }

    private:
        Tally& tally_;
        std::vector<double> mine_;
    };
    void Report(benchmark::State& state, double seconds, double serverCpuSeconds, double expectedPerSecond) {
        std::sort(latenciesMs.begin(), latenciesMs.end());
        auto pct = [&](double p) {
            // Takes the sample at the rounded-down rank, without interpolating: with 1,000 samples
            // p99 is index 0.99 * 999 = 989. The samples must already be sorted. An empty set
            // gives 0.
            return latenciesMs.empty() ? 0.0 : latenciesMs[static_cast<size_t>(p * (latenciesMs.size() - 1))];
        };
        double n = static_cast<double>(delivered.load());
        state.counters["msgs_per_s"] = n / seconds;
        // A run that delivered nothing reports 0 instead of dividing by it.
        state.counters["server_cpu_us_per_msg"] = n > 0 ? serverCpuSeconds * 1e6 / n : 0;
        state.counters["p50_ms"] = pct(0.50);
        state.counters["p90_ms"] = pct(0.90);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["expected_msgs_per_s"] = expectedPerSecond;
        // 1,791,000 messages in 3 seconds are 597,000 per second, which is 100 percent of what one
        // room of 200 should deliver.
        state.counters["delivered_pct"] = expectedPerSecond > 0 ? 100.0 * n / seconds / expectedPerSecond : 0;
    }
};

std::vector<uint8_t> StampedPayload() {
    std::vector<uint8_t> p(kPayload, 0x5A);
    int64_t now = NowNs();
    // Copied in the machine's own byte order, which is enough because StampOf reads it in the same
    // process. The rest stays filler. The time is taken before the message is encoded, so encoding
    // counts towards latency.
    std::memcpy(p.data(), &now, sizeof now);
    return p;
}

int64_t StampOf(const uint8_t* data, size_t size) {
    int64_t t = 0;
    // The bytes may sit at any alignment, hence memcpy and not a cast pointer. Fewer than eight
    // bytes give 0.
    if (size >= sizeof t) std::memcpy(&t, data, sizeof t);
    return t;
}

// ---- our room server ----

struct SimClient {
    // One driver thread works on a client once the run has started, so the plain fields need no
    // lock. Only `ready` is also read by the main thread. The atomic makes the type neither
    // copyable nor movable, so a vector of clients must get its full size when it is constructed.
    std::unique_ptr<ClientTransport> link;
    std::string room = "Bench";
    uint16_t actor = 0;
    uint16_t sequence = 0;
    std::atomic<bool> ready{false}; // joined and its view's instantiation confirmed
    double nextSend = 0;
};

// Each client moves forward on server events: Connected sends Hello and JoinRoom, Joined sends the
// instantiation and a call to all, and the return of that call starts the stream. One thread polls
// its clients in turn and never blocks on a single one.
void DriveRoomClients(std::vector<SimClient*> mine, Tally& totals, std::atomic<bool>& stop, Clock::time_point start) {
    Tally::Recorder tally(totals);
    std::vector<TransportEvent> events;
    while (!stop) {
        double now = std::chrono::duration<double>(Clock::now() - start).count();
        for (SimClient* c : mine) {
            // The vector is shared by the clients of this thread, so it is emptied before each
            // poll to keep one client's events from being handled again for the next.
            events.clear();
            c->link->Poll(events);
            for (auto& e : events) {
                if (e.kind == TransportEvent::Kind::Connected) {
                    c->link->Send(Channel::Reliable, Encode(ClientMessage(Hello{kProtocolVersion, "bench"})));
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(JoinRoom{c->room, "", true, 0, kRoomVisible | kRoomOpen})));
                    continue;
                }
                if (e.kind != TransportEvent::Kind::Received) continue;
                auto m = DecodeServerMessage(e.data);
                if (!m) continue;
                if (auto* j = std::get_if<Joined>(&*m)) {
                    c->actor = j->actor;
                    // The view number is derived from the actor number. The check on the returning
                    // call and the stream request repeat the formula, so the three must be changed
                    // together.
                    uint32_t view = c->actor * kViewsPerActor + 1;
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(InstantiateRequest{"Player", 0, {}, {}, {view}})));
                    // The server tells no sender of its own instantiation, but a call to all on
                    // the view comes back once the view is known there: streams before it
                    // would meet an unknown view.
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(RpcRequest{view, RpcTarget::All, "Ready", {}})));
                } else if (auto* r = std::get_if<RpcCall>(&*m)) {
                    // Calls to all reach the other members too, so a client also sees their
                    // "Ready" calls and must wait for its own. Testing `ready` keeps a second call
                    // from moving the send schedule.
                    if (r->sender == c->actor && r->view == c->actor * kViewsPerActor + 1u && !c->ready) {
                        c->ready = true;
                        // Actor 7 starts 7 / 15 / 15 = 31 ms from now and actor 14 starts 62 ms
                        // from now, all within one tick of 67 ms.
                        c->nextSend = now + (c->actor % 15) / kRate / 15.0; // spread the senders over a tick
                    }
                } else if (auto* s = std::get_if<StreamData>(&*m)) {
                    if (!s->items.empty())
                        if (auto* b = std::get_if<std::vector<uint8_t>>(&s->items[0]))
                            tally.Record(StampOf(b->data(), b->size()));
                }
            }
            if (c->ready && now >= c->nextSend) {
                // Stepping from the planned time and not from `now` keeps the average at 15 per
                // second. A client that fell behind sends one message per pass until it has caught
                // up.
                c->nextSend += 1.0 / kRate;
                StreamRequest r{
                    static_cast<uint32_t>(c->actor * kViewsPerActor + 1), ++c->sequence, {StampedPayload()}};
                // Nothing resends a lost stream message, so losses show up as a delivered_pct
                // below 100.
                c->link->Send(Channel::Unreliable, Encode(ClientMessage(r)));
            }
            c->link->Flush();
        }
        // Gives the core away between passes. A message can wait out this pause before it is
        // polled, so it sets a small floor under the measured latency, the same in the NATS
        // driver.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// What one measured fan-out through our room server gives.
struct FanoutRun {
    // False means that the server could not be created; the other members then keep their defaults
    // and say nothing about a run.
    bool bound = false;
    int ready = 0;        // clients confirmed when the measuring began
    double serverCpu = 0; // the server's CPU seconds while measuring
    uint64_t serverRefused = 0;
    SocketDrops drops; // while measuring
    // Each stage's counts while measuring.
    RelayCounters relay;
    ServerTransportCounters transport;
};

// The frames of each stage per second, and what the relay's budget was told
// waits for a receiver, on average, in its hosts and between the threads.
void ReportStages(benchmark::State& state, const FanoutRun& run) {
    // The counters arrive as differences over the window. Flow counts become rates, while drops
    // and refusals stay plain totals so that even a single one is visible.
    const auto& r = run.relay;
    const auto& t = run.transport;
    auto perSecond = [](uint64_t n) { return static_cast<double>(n) / kMeasureSeconds; };
    state.counters["relay_at_once_per_s"] = perSecond(r.relayed);
    state.counters["relay_held_per_s"] = perSecond(r.held);
    state.counters["relay_released_per_s"] = perSecond(r.released);
    state.counters["relay_dropped_at_cap"] = static_cast<double>(r.dropped);
    state.counters["relay_pumps_per_s"] = perSecond(r.pumps);
    state.counters["handed_per_s"] = perSecond(t.handed);
    state.counters["passed_on_per_s"] = perSecond(t.passedOn);
    state.counters["sent_per_s"] = perSecond(t.sent);
    state.counters["no_such_peer"] = static_cast<double>(t.noSuchPeer);
    state.counters["enet_refused"] = static_cast<double>(t.refused);
    // The queue sizes are sums over the times they were asked for, so dividing by the number of
    // asks gives the average: 3,000 bytes over 20 asks are 150. The minimum of 1 avoids a division
    // by zero.
    double asked = std::max<double>(1, static_cast<double>(t.queuedAsked));
    state.counters["queued_in_hosts_avg_bytes"] = static_cast<double>(t.queuedInHostsBytes) / asked;
    state.counters["queued_between_avg_bytes"] = static_cast<double>(t.queuedBetweenThreadsBytes) / asked;
    // The kernel's cost is per datagram and per call, not per frame.
    double sent = std::max<double>(1, static_cast<double>(t.sent));
    state.counters["datagrams_per_s"] = perSecond(t.datagrams);
    // A value below 1 means that frames shared datagrams: 1,000 frames in 400 datagrams give 0.4.
    state.counters["datagrams_per_frame"] = static_cast<double>(t.datagrams) / sent;
    state.counters["datagrams_per_call"] =
        static_cast<double>(t.datagrams) / std::max<double>(1, static_cast<double>(t.sendCalls));
}

// Turns two readings of running totals into the count between them. The values are matched by
// position, so their order here must follow the order of the members in RelayCounters, and a
// counter added there needs its difference here.
RelayCounters operator-(const RelayCounters& a, const RelayCounters& b) {
    return {a.relayed - b.relayed, a.held - b.held,           a.released - b.released,
            a.dropped - b.dropped, a.forgotten - b.forgotten, a.pumps - b.pumps};
}

// Positional like the one above: swapping two entries would still compile and would report one
// counter under the name of another.
ServerTransportCounters operator-(const ServerTransportCounters& a, const ServerTransportCounters& b) {
    return {a.handed - b.handed,
            a.passedOn - b.passedOn,
            a.sent - b.sent,
            a.noSuchPeer - b.noSuchPeer,
            a.refused - b.refused,
            a.queuedAsked - b.queuedAsked,
            a.queuedInHostsBytes - b.queuedInHostsBytes,
            a.queuedBetweenThreadsBytes - b.queuedBetweenThreadsBytes,
            a.datagrams - b.datagrams,
            a.sendCalls - b.sendCalls};
}

// Our room server on its own thread and the clients driven by `drive` on
// kClientThreads threads: every client confirmed (or ten seconds gone), a
// settling time, then kMeasureSeconds counted in `tally`.
template <class Client>
FanoutRun RunRoomFanout(std::vector<Client>& clients, Tally& tally,
                        void (*drive)(std::vector<Client*>, Tally&, std::atomic<bool>&, Clock::time_point),
                        int perRoom) {
    // Works in strict stages: server up, clients connected, drivers started, readiness and
    // settling, readings around the window, then drivers and server stopped in that order. The
    // caller owns `clients` and must not resize it, as the drivers hold pointers into it.
    FanoutRun run;
    RoomServerOptions options;
    options.maxConnectionsPerAddress = 4096; // every simulated client is on 127.0.0.1
    // Integer division groups neighbours: with 200 per room, clients 0 to 199 get "Bench 0" and
    // 200 to 399 get "Bench 1".
    for (size_t i = 0; i < clients.size(); ++i) clients[i].room = "Bench " + std::to_string(i / perRoom);
    // Port 0 leaves the choice to the system, so the clients and the drop count ask the server for
    // its real port.
    auto server = RoomServer::CreateEnet("127.0.0.1", 0, options);
    if (!server) return run;
    run.bound = true;
    std::atomic<bool> stopServer{false};
    std::atomic<pid_t> servicing{0};
    std::thread serverThread([&] {
        // The kernel's thread id names the directory under /proc/self/task. The main thread waits
        // until it is set, because the CPU readings depend on it.
        servicing = static_cast<pid_t>(syscall(SYS_gettid));
        while (!stopServer) server->Service(1);
    });
    while (servicing == 0) std::this_thread::yield();

    // The links are made before any driver starts, so a driver never meets a client without one.
    for (auto& c : clients) {
        c.link = CreateEnetClient("127.0.0.1", server->port());
        c.link->Connect();
    }
    const int n = static_cast<int>(clients.size());
    std::atomic<bool> stopClients{false};
    // A common zero for all drivers; `now` and nextSend are seconds since this moment.
    auto start = Clock::now();
    std::vector<std::thread> drivers;
    const int clientThreads = ClientThreads(n);
    for (int t = 0; t < clientThreads; ++t) {
        std::vector<Client*> mine;
        // Deals the clients out like cards: with 200 clients and 8 threads, thread 0 takes 0, 8,
        // 16 and so on, 25 in all. Members of one room are thus spread over the threads.
        for (int i = t; i < n; i += clientThreads) mine.push_back(&clients[i]);
        drivers.emplace_back(drive, mine, std::ref(tally), std::ref(stopClients), start);
    }
    auto countReady = [&] {
        return static_cast<int>(std::count_if(clients.begin(), clients.end(), [](auto& c) { return c.ready.load(); }));
    };
    // If some clients are not confirmed in time, the run goes on without them and clients_ready
    // shows how many took part.
    auto until = Clock::now() + std::chrono::seconds(10);
    while (countReady() < n && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmupSeconds));
    run.ready = countReady();
    // The first readings come before the window opens and the second after it closes, so the
    // differences cover the whole window plus the short time the readings take.
    double cpuAtStart = RoomServerCpuSeconds(servicing);
    SocketDrops dropsAtStart = UdpSocketDrops(server->port());
    const RelayCounters relayAtStart = server->relayCounters();
    const ServerTransportCounters transportAtStart = server->transportCounters();
    tally.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    tally.measuring = false;
    double cpuAtEnd = RoomServerCpuSeconds(servicing);
    SocketDrops dropsAtEnd = UdpSocketDrops(server->port());
    run.relay = server->relayCounters() - relayAtStart;
    run.transport = server->transportCounters() - transportAtStart;
    run.drops = {dropsAtEnd.server - dropsAtStart.server, dropsAtEnd.clients - dropsAtStart.clients};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The drivers end first, and their recorders hand the samples to the tally as they do. The
    // server keeps servicing until then, and its thread is joined before `server` goes out of
    // scope.
    stopClients = true;
    for (auto& d : drivers) d.join();
    stopServer = true;
    serverThread.join();
    run.serverCpu = cpuAtEnd - cpuAtStart;
    // Unlike the counters above, this is the total since the server was created, so refusals
    // during the start and the settling time are included.
    run.serverRefused = server->stats().refused;
    return run;
}

// The room's members, rooms and load of a run: Args({members, rooms, load}).
struct Shape {
    int perRoom, rooms;
    bool loaded;
    explicit Shape(const benchmark::State& state)
        : perRoom(static_cast<int>(state.range(0))), rooms(static_cast<int>(state.range(1))),
          loaded(state.range(2) != 0) {}
    int clients() const { return perRoom * rooms; }
    // Each member's message goes to the others in its room, not back to itself. A room of 25 gives
    // 25 * 24 * 15 = 9,000 per second, one of 200 gives 597,000, and ten of those give 5,970,000.
    double expected() const { return static_cast<double>(rooms) * perRoom * (perRoom - 1) * kRate; }
};

void BM_RoomServerFanout(benchmark::State& state) {
    const Shape shape(state);
    for (auto _ : state) {
        // Declared first and so destroyed last: the load runs from before the clients exist until
        // after they are gone.
        CpuLoad load(shape.loaded);
        // Constructed at full size, since SimClient cannot be moved, and left at that size so that
        // the drivers' pointers stay valid.
        std::vector<SimClient> clients(shape.clients());
        Tally tally;
        const FanoutRun run = RunRoomFanout(clients, tally, DriveRoomClients, shape.perRoom);
        if (!run.bound) {
            state.SkipWithError("cannot bind the room server");
            return;
        }
        state.counters["clients_ready"] = run.ready;
        state.counters["server_socket_drops"] = static_cast<double>(run.drops.server);
        state.counters["client_socket_drops"] = static_cast<double>(run.drops.clients);
        // Stream items the server refused (an unknown view, say): 0 when every client waited.
        state.counters["server_refused"] = static_cast<double>(run.serverRefused);
        ReportStages(state, run);
        tally.Report(state, kMeasureSeconds, run.serverCpu, shape.expected());
    }
}

// Members per room, rooms, the benchmark's own load.
void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"members", "rooms", "load"});
    // Four shapes under each load setting make eight runs.
    for (int load : {0, 1}) {
        b->Args({25, 1, load});
        b->Args({100, 1, load});
        b->Args({200, 1, load});
        b->Args({200, 10, load});
    }
}
// One iteration is enough because the body holds its own fixed measuring time. Real time is used
// because the main thread mostly sleeps, so its CPU time would say little.
BENCHMARK(BM_RoomServerFanout)->Apply(Shapes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- avatar poses through our room server ----

namespace HN = Kardel::Humanoid::HumanoidNetworking;

// A walking attendee's pose with 8 animator parameters; two of the integer
// parameters carry the send time, so the record itself is what is timed.
std::vector<uint8_t> EncodedPose(uint16_t actor) {
    HN::HumanoidPose pose;
    // Uses the same formula as the view number in DrivePoseClients, so the pose names the view it
    // is streamed on.
    pose.nwId = actor * kViewsPerActor + 1u;
    pose.poseTime = 12.5f;
    pose.position = {1.0f, 0.0f, 2.0f};
    pose.rotation = {0.0f, 90.0f, 0.0f};
    using T = HN::HumanoidAnimatorParameters::ParameterType;
    const int64_t now = NowNs();
    // The send time is split into its low and high 32 bits, at indices 4 and 5. StampOfPose reads
    // exactly those places, so parameters may be added behind them but not in front.
    pose.animatorParameters.parameters = {
        {T::Float, false, 0.8f, 0},
        {T::Float, false, 0.1f, 0},
        {T::Float, false, 0.0f, 0},
        {T::Float, false, 1.7f, 0},
        {T::Int, false, 0, static_cast<int32_t>(now & 0xFFFFFFFF)},
        {T::Int, false, 0, static_cast<int32_t>(now >> 32)},
        {T::Bool, true, 0, 0},
        {T::Trigger, false, 0, 0},
    };
    auto part = [](int8_t bone) {
        HN::HumanoidTargetPose p;
        p.boneId = bone;
        p.localPosition = {0.1f, 1.0f, 0.2f};
        p.positionConfidenceByte = 255;
        p.rotation = {10.0f, 20.0f, 30.0f};
        p.rotationConfidenceByte = 230;
        return p;
    };
    pose.hips = part(1);
    pose.head = part(7);
    // The hands have a type derived from HumanoidTargetPose. Assigning through the base sets the
    // shared part and leaves the hand's own members at their defaults.
    static_cast<HN::HumanoidTargetPose&>(pose.leftHand) = part(12);
    static_cast<HN::HumanoidTargetPose&>(pose.rightHand) = part(40);
    pose.leftFoot = part(34);
    pose.rightFoot = part(62);
    return pose.Serialize();
}

int64_t StampOfPose(const HN::HumanoidPose& pose) {
    const auto& p = pose.animatorParameters.parameters;
    // Index 5 has to exist before it is read; a pose with fewer parameters gives 0.
    if (p.size() < 6) return 0;
    // The detour through uint32_t stops sign extension. A low half of 0x80000000 or more is stored
    // as a negative int, and widening that directly would fill the high half with ones.
    return static_cast<int64_t>(static_cast<uint32_t>(p[4].intValue)) |
           (static_cast<int64_t>(static_cast<uint32_t>(p[5].intValue)) << 32);
}

struct PoseClient : SimClient {
    // Each counter has one driver thread as its writer and is read after the drivers are joined,
    // so relaxed additions are enough.
    std::atomic<uint64_t> bytesIn{0};
    std::atomic<uint64_t> bytesOut{0};
    std::atomic<uint64_t> refused{0};
};

// Follows the same steps to readiness as DriveRoomClients. It differs in counting the bytes in
// each direction and in fully decoding the poses it receives.
void DrivePoseClients(std::vector<PoseClient*> mine, Tally& totals, std::atomic<bool>& stop, Clock::time_point start) {
    Tally::Recorder tally(totals);
    std::vector<TransportEvent> events;
    while (!stop) {
        double now = std::chrono::duration<double>(Clock::now() - start).count();
        for (PoseClient* c : mine) {
            events.clear();
            c->link->Poll(events);
            for (auto& e : events) {
                if (e.kind == TransportEvent::Kind::Connected) {
                    c->link->Send(Channel::Reliable, Encode(ClientMessage(Hello{kProtocolVersion, "bench"})));
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(JoinRoom{c->room, "", true, 0, kRoomVisible | kRoomOpen})));
                    continue;
                }
                if (e.kind != TransportEvent::Kind::Received) continue;
                // Counted before decoding, so every message received in the window is included,
                // not only the poses.
                if (tally.measuring()) c->bytesIn.fetch_add(e.data.size(), std::memory_order_relaxed);
                auto m = DecodeServerMessage(e.data);
                if (!m) continue;
                if (auto* j = std::get_if<Joined>(&*m)) {
                    c->actor = j->actor;
                    uint32_t view = c->actor * kViewsPerActor + 1;
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(InstantiateRequest{"HumanoidPlayer", 0, {}, {}, {view}})));
                    c->link->Send(Channel::Reliable,
                                  Encode(ClientMessage(RpcRequest{view, RpcTarget::All, "Ready", {}})));
                } else if (auto* r = std::get_if<RpcCall>(&*m)) {
                    if (r->sender == c->actor && r->view == c->actor * kViewsPerActor + 1u && !c->ready) {
                        c->ready = true;
                        c->nextSend = now + (c->actor % 15) / kRate / 15.0;
                    }
                } else if (auto* s = std::get_if<StreamData>(&*m)) {
                    for (const auto& item : s->items)
                        if (auto* b = std::get_if<std::vector<uint8_t>>(&item)) {
                            // Record runs after the decoder, which puts decoding inside the
                            // latency. A pose that fails to decode gives no sample and is counted
                            // as refused, also outside the window.
                            if (auto pose = HN::Decode<HN::HumanoidPose>(*b))
                                tally.Record(StampOfPose(*pose));
                            else
                                c->refused.fetch_add(1, std::memory_order_relaxed);
                        }
                }
            }
            if (c->ready && now >= c->nextSend) {
                c->nextSend += 1.0 / kRate;
                StreamRequest r{
                    static_cast<uint32_t>(c->actor * kViewsPerActor + 1), ++c->sequence, {EncodedPose(c->actor)}};
                // Kept in a variable so that its size can be counted before the frame is moved
                // into Send.
                std::vector<uint8_t> frame = Encode(ClientMessage(r));
                if (tally.measuring()) c->bytesOut.fetch_add(frame.size(), std::memory_order_relaxed);
                c->link->Send(Channel::Unreliable, std::move(frame));
            }
            c->link->Flush();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void BM_AvatarPoseFanout(benchmark::State& state) {
    const Shape shape(state);
    const int n = shape.clients();
    for (auto _ : state) {
        CpuLoad load(shape.loaded);
        std::vector<PoseClient> clients(n);
        Tally tally;
        const FanoutRun run = RunRoomFanout(clients, tally, DrivePoseClients, shape.perRoom);
        if (!run.bound) {
            state.SkipWithError("cannot bind the room server");
            return;
        }
        // RunRoomFanout has joined the drivers by now, so these sums are final.
        uint64_t in = 0, out = 0, refused = 0;
        for (auto& c : clients) {
            in += c.bytesIn;
            out += c.bytesOut;
            refused += c.refused;
        }
        state.counters["clients_ready"] = run.ready;
        state.counters["server_socket_drops"] = static_cast<double>(run.drops.server);
        state.counters["client_socket_drops"] = static_cast<double>(run.drops.clients);
        state.counters["pose_bytes"] = static_cast<double>(EncodedPose(1).size());
        state.counters["poses_refused"] = static_cast<double>(refused);
        // The directions swap here: what the clients sent is what the server takes in. If 200
        // attendees received 180 MB in 3 seconds, the server sent 60 MB per second and each
        // attendee took 300 kB per second.
        state.counters["server_in_bytes_per_s"] = static_cast<double>(out) / kMeasureSeconds;
        state.counters["server_out_bytes_per_s"] = static_cast<double>(in) / kMeasureSeconds;
        state.counters["attendee_down_bytes_per_s"] = static_cast<double>(in) / kMeasureSeconds / n;
        ReportStages(state, run);
        tally.Report(state, kMeasureSeconds, run.serverCpu, shape.expected());
    }
}
BENCHMARK(BM_AvatarPoseFanout)
    ->ArgNames({"members", "rooms", "load"})
    ->Args({200, 1, 0})
    ->Args({200, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the same fan-out through NATS ----

std::string FindOnPath(const std::string& name) {
    // Tries the directories in order and returns the first executable match. Empty entries are
    // skipped, two usual directories stand in for an unset PATH, and an empty result means not
    // found.
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/usr/sbin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

int FreeTcpPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address still has port 0, so the system picks a free one and getsockname reads it back.
    // The socket is closed again so that nats-server can bind the port itself.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Gives a connected socket that the caller must close, or -1 when nothing accepts yet, which the
// start-up loop uses as its probe.
int ConnectTcp(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    int one = 1;
    // Without this, TCP could hold back a small message until earlier data is acknowledged, and
    // that wait would count as the server's latency.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return s;
}

// Here the server is a process of its own, so its total covers every one of its threads.
double ProcessCpuSeconds(pid_t pid) { return StatCpuSeconds("/proc/" + std::to_string(pid) + "/stat"); }

struct NatsClient {
    int socket = -1;
    std::string subject;
    // Received bytes not yet parsed; a message cut off at the end of one read waits here for the
    // rest.
    std::string inbox;
    double nextSend = 0;
    int id = 0;
};

void SendAll(int s, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, so the loop continues from where it stopped.
        // MSG_NOSIGNAL turns a closed connection into an error return, where SIGPIPE would end the
        // whole benchmark.
        ssize_t k = send(s, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (k <= 0) return;
        sent += static_cast<size_t>(k);
    }
}

// The NATS counterpart of the room drivers, with the same pacing and pause, but it splits the text
// protocol out of a byte stream by itself. There is no readiness step: a client sends as soon as
// its planned time has come.
void DriveNatsClients(std::vector<NatsClient*> mine, Tally& totals, std::atomic<bool>& stop, Clock::time_point start) {
    Tally::Recorder tally(totals);
    char buf[65536];
    while (!stop) {
        double now = std::chrono::duration<double>(Clock::now() - start).count();
        for (NatsClient* c : mine) {
            ssize_t k;
            // Takes everything that has arrived and ends when the socket is empty, without
            // waiting, so one quiet client does not hold up the others.
            while ((k = recv(c->socket, buf, sizeof buf, MSG_DONTWAIT)) > 0)
                c->inbox.append(buf, static_cast<size_t>(k));
            // MSG <subject> <sid> <bytes>\r\n<payload>\r\n, and PING.
            size_t at = 0;
            while (true) {
                size_t eol = c->inbox.find("\r\n", at);
                if (eol == std::string::npos) break;
                // The view points into the inbox, which stays unchanged until the parsing loop has
                // ended.
                std::string_view line(c->inbox.data() + at, eol - at);
                if (line.starts_with("MSG ")) {
                    // The size is the last word of the line: "MSG room.0.stream 1 200" announces
                    // 200 bytes.
                    size_t bytes = std::stoul(std::string(line.substr(line.rfind(' ') + 1)));
                    // The payload and its closing line break must be there in full. If not, `at`
                    // still points to the header, and the message is parsed again on the next
                    // pass.
                    if (c->inbox.size() < eol + 2 + bytes + 2) break;
                    tally.Record(StampOf(reinterpret_cast<const uint8_t*>(c->inbox.data() + eol + 2), bytes));
                    at = eol + 2 + bytes + 2;
                } else {
                    // The server closes connections that leave its PING unanswered. Other lines,
                    // such as INFO and PONG, are simply skipped.
                    if (line == "PING") SendAll(c->socket, "PONG\r\n");
                    at = eol + 2;
                }
            }
            // Removes all handled messages at once, as erasing after each would shift the
            // remaining bytes every time.
            c->inbox.erase(0, at);
            if (now >= c->nextSend) {
                c->nextSend += 1.0 / kRate;
                auto payload = StampedPayload();
                std::string frame = "PUB " + c->subject + " " + std::to_string(payload.size()) + "\r\n";
                frame.append(reinterpret_cast<const char*>(payload.data()), payload.size());
                frame += "\r\n";
                SendAll(c->socket, frame);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Repeats the room measurement against a nats-server child process: start it, wait until it
// accepts, subscribe the clients, measure, then stop it. The shapes, payload, client threads and
// window are the same, so the shared counters can be set side by side.
void BM_NatsFanout(benchmark::State& state) {
    const Shape shape(state);
    const int n = shape.clients();
    std::string binary = FindOnPath("nats-server");
    if (binary.empty()) {
        state.SkipWithError("nats-server is not installed (apt-get install nats-server)");
        return;
    }
    for (auto _ : state) {
        CpuLoad load(shape.loaded);
        int port = FreeTcpPort();
        pid_t pid = fork();
        if (pid == 0) {
            // Its log would drown the benchmark's table.
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            std::string p = std::to_string(port);
            execl(binary.c_str(), binary.c_str(), "-a", "127.0.0.1", "-p", p.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the child without running the exit handlers
            // or flushing the output buffers it inherited from the benchmark.
            _exit(127);
        }
        std::vector<NatsClient> clients(n);
        bool up = false;
        // Up to 200 tries with 10 ms between them allow the server about two seconds to start
        // listening. The probing connection is closed at once.
        for (int tries = 0; tries < 200 && !up; ++tries) {
            int s = ConnectTcp(port);
            if (s >= 0) {
                close(s);
                up = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!up) {
            kill(pid, SIGTERM);
            // Collects the ended child so that it does not remain as a zombie.
            waitpid(pid, nullptr, 0);
            state.SkipWithError("nats-server did not start");
            return;
        }
        for (int i = 0; i < n; ++i) {
            clients[i].id = i;
            clients[i].socket = ConnectTcp(port);
            // One subject per room keeps the fan-out inside it: with 200 per room, client 250 uses
            // "room.1.stream".
            clients[i].subject = "room." + std::to_string(i / shape.perRoom) + ".stream";
            // No echo: like a call to the others, a sender does not get its own message.
            SendAll(clients[i].socket, "CONNECT {\"verbose\":false,\"pedantic\":false,\"echo\":false}\r\n"
                                       "SUB " +
                                           clients[i].subject + " 1\r\nPING\r\n");
            // The same spread over one tick as in the room drivers, taken from the client's index
            // because there is no actor number.
            clients[i].nextSend = (i % 15) / kRate / 15.0;
        }
        Tally tally;
        std::atomic<bool> stop{false};
        auto start = Clock::now();
        std::vector<std::thread> drivers;
        const int clientThreads = ClientThreads(n);
        for (int t = 0; t < clientThreads; ++t) {
            std::vector<NatsClient*> mine;
            for (int i = t; i < n; i += clientThreads) mine.push_back(&clients[i]);
            drivers.emplace_back(DriveNatsClients, mine, std::ref(tally), std::ref(stop), start);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kWarmupSeconds));
        // Read around the window like the room server's CPU, so that the start and the settling
        // time are left out.
        double cpu0 = ProcessCpuSeconds(pid);
        tally.measuring = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        tally.measuring = false;
        double cpu1 = ProcessCpuSeconds(pid);
        stop = true;
        // The drivers must be gone before the sockets they use are closed and before Report reads
        // the samples they hand over.
        for (auto& d : drivers) d.join();
        for (auto& c : clients) close(c.socket);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        tally.Report(state, kMeasureSeconds, cpu1 - cpu0, shape.expected());
    }
}
BENCHMARK(BM_NatsFanout)->Apply(Shapes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
