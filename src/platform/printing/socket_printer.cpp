/*
 * Prints a document over a TCP connection and judges by the way the connection ends whether the
 * printer took it. SocketPrinter::print runs send on a pool thread through onWorkerWithin and
 * turns a failed outcome into a PrintError on the awaiting thread. send connects, writes the
 * bytes, shuts down its sending side and then reads until the printer closes. The sockets are
 * non-blocking, so the waiting happens in waitFor, bounded by a deadline for connecting or by the
 * one for the whole print.
 */
#include "platform/printing/socket_printer.h"

#include <QDeadlineTimer>

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "platform/printing/worker_call.h"

namespace kv {
namespace {

using printing_detail::kWorkerGrace;
using printing_detail::wholeSeconds;
using Outcome = printing_detail::WorkerOutcome;
using std::chrono::milliseconds;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sole owner of a socket descriptor, closed on destruction; -1 means it holds none. connectTo
// relies on this to close the socket of each address that failed.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The swap hands the old descriptor to `other`, whose destructor closes it.
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits until `fd` is ready for `events` or the deadline passes; gives the events that came (0 on
// time-out).
short waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    while (true) {
        pollfd p{fd, events, 0};
        const qint64 left = std::max<qint64>(deadline.remainingTime(), 0);
        // The cap keeps the cast to int in range; a longer wait goes round the loop again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<qint64>(left, 1'000'000)));
        if (ready > 0) return p.revents;
        if (ready == 0) {
            // A poll that timed out may only have reached the cap, so the deadline decides.
            if (deadline.hasExpired()) return 0;
            continue;
        }
        // Not 0, which would read as a time-out: the caller goes on to its next socket call and
        // gets the error from there.
        if (errno != EINTR) return POLLERR;
    }
}

// A connection to one of the host's addresses, or why none could be made.
std::pair<Socket, QString> connectTo(const QString& host, quint16 port, const QDeadlineTimer& deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    // The lookup takes no deadline. While it hangs, only the limit in print bounds the caller's
    // wait.
    if (const int error = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
        error != 0) {
        return {Socket(), QString::fromLocal8Bit(::gai_strerror(error))};
    }
    // Each failed address overwrites this, so the caller is told why the last one failed.
    QString why = QStringLiteral("no address");
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket socket(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (socket.fd() < 0) {
            why = systemError(errno);
            continue;
        }
        // Segments no larger than an Ethernet frame carries, as a printer's network takes them: on a
        // link with a larger frame (loopback) large segments overrun a printer's small receive buffer
        // and are dropped and sent again, a little at a time.
        const int segment = 1460;
        ::setsockopt(socket.fd(), IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
        if (::connect(socket.fd(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                why = systemError(errno);
                continue;
            }
            // The addresses share one deadline. Once one of them has used it up, the next ones get
            // only an immediate look at the socket.
            if (waitFor(socket.fd(), POLLOUT, deadline) == 0) {
                why = QStringLiteral("no connection in time");
                continue;
            }
            // Being writable means only that the attempt has ended; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                why = systemError(error);
                continue;
            }
        }
        ::freeaddrinfo(found);
        return {std::move(socket), QString()};
    }
    ::freeaddrinfo(found);
    return {Socket(), why};
}

Outcome send(const QString& host, quint16 port, const QByteArray& data, const SocketPrinterTimings& timings) {
    const QDeadlineTimer whole(timings.whole);
    QDeadlineTimer connectDeadline(timings.connect);
    // Connecting may not outlast the whole print: with the defaults it gets 5 s of the 30, but
    // with `whole` at 3 s it gets 3.
    if (whole.deadline() < connectDeadline.deadline()) connectDeadline = whole;
    auto [socket, refused] = connectTo(host, port, connectDeadline);
    if (socket.fd() < 0) return Outcome::failed(PrintStage::open, refused);
    const int fd = socket.fd();

    qsizetype sent = 0;
    while (sent < data.size()) {
        // One call may take only part of the rest, so `sent` marks where the next one starts.
        // MSG_NOSIGNAL makes a connection closed by the printer an error here instead of a
        // SIGPIPE, which would by default end the process.
        const ssize_t n =
            ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return Outcome::failed(PrintStage::write,
                                   QStringLiteral("The printer dropped the connection after "
                                                  "%1 of %2 bytes (%3)")
                                       .arg(sent)
                                       .arg(data.size())
                                       .arg(systemError(errno)));
        }
        // The socket's send buffer is full: wait for room. The deadline is the whole print's and
        // does not start anew with each piece, so a printer that takes a few bytes now and then
        // cannot stretch it.
        if (waitFor(fd, POLLOUT, whole) == 0) {
            return Outcome::failed(PrintStage::write,
                                   QStringLiteral("The printer took %1 of %2 bytes within %3 s")
                                       .arg(sent)
                                       .arg(data.size())
                                       .arg(wholeSeconds(timings.whole)));
        }
    }

    // The end of the document: the printer closes its side once it has read everything.
    ::shutdown(fd, SHUT_WR);
    // What arrives is read only to be thrown away: the printer's close shows up as a 0 from recv
    // once everything before it has been read.
    char scratch[4096];
    while (true) {
        const ssize_t n = ::recv(fd, scratch, sizeof scratch, 0);
        if (n == 0) {
            // A clean close, but with bytes of ours still unacknowledged the printer left without them.
            int unacknowledged = 0;
            if (::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0) {
                return Outcome::failed(PrintStage::finish,
                                       QStringLiteral("The printer closed the connection without the last "
                                                      "%1 bytes")
                                           .arg(unacknowledged));
            }
            return {};
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return Outcome::failed(PrintStage::finish,
                                   QStringLiteral("The printer hung up before it had the whole document (%1)")
                                       .arg(systemError(errno)));
        }
        // Checked after received data too, so a printer that keeps talking cannot hold the worker
        // past the deadline.
        if (whole.hasExpired()) {
            return Outcome::failed(PrintStage::finish,
                                   QStringLiteral("The printer did not confirm the document within %1 s")
                                       .arg(wholeSeconds(timings.whole)));
        }
        // What the printer says about itself (n > 0) is of no interest.
        if (n < 0) waitFor(fd, POLLIN, whole);
    }
}

}  // namespace

// Four prints run at once. A fifth waits for a free thread, and its caller's limit runs meanwhile.
SocketPrinter::SocketPrinter(SocketPrinterTimings timings) : timings_(timings) {
    pool_.setMaxThreadCount(4);
}

// Blocks until the pool's prints have ended, including those whose caller has stopped waiting.
SocketPrinter::~SocketPrinter() {
    pool_.waitForDone();
}

QCoro::Task<void> SocketPrinter::print(QString host, quint16 port, QByteArray data) {
    // The job holds its own values and no reference to this object or the coroutine, since it may
    // run on after the caller has given up.
    auto job = [host, port, data = std::move(data), timings = timings_] {
        return send(host, port, data, timings);
    };
    // With the defaults the caller waits 30 s + 2 s = 32 s. The worker's own deadline passes
    // first, so its more exact message normally gets here before the limit does.
    const std::optional<Outcome> outcome = co_await printing_detail::onWorkerWithin<Outcome>(
        pool_, timings_.whole + kWorkerGrace, std::move(job));
    // No outcome at all: the worker was still stuck, in the name lookup for example, or had not
    // got a thread.
    if (!outcome) {
        throw PrintError(
            PrintStage::open,
            QStringLiteral("The printer did not answer within %1 s").arg(wholeSeconds(timings_.whole)));
    }
    if (!outcome->ok) throw PrintError(outcome->stage, outcome->detail);
}

}  // namespace kv
