// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the throw cue against an audio server and listens to what reaches its output, to see
// which sound was heard and how long after the cue it began.  Its steps are given in order:
//   cues WORK_DIR [--brief] STEP...
//   quiet       plays the three cues, heard or not
//   heard       plays the built-in throw once, which must be heard
//   files       the throw's file placed, written over, spoilt and removed, each heard as it
//               stands; without --brief ten times each, with the timings
//   await:NAME  says "waiting for NAME" and waits until the script makes the file NAME
//   stalled     one cue heard, then the three asked for while the script holds the server
//               stopped ("stopped", then "resumed"): none of those may be heard after it
//               resumes, and the next cue is heard again
// The script checks that nothing at all is written to the error stream, a player's console.
#include "ui/sound/sound_cues.h"
#include "ui_sound_files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = 48000;

// Everything the output plays, as it arrives, with the time each sample was heard.
class Listener {
  public:
    ~Listener()
    {
        // The recorder runs until told to stop; once it has gone, the reader meets the end of
        // the pipe and ends too.
        if (recorder_ > 0) {
            ::kill(recorder_, SIGTERM);
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        if (pipe_ != nullptr) {
            std::fclose(pipe_);
        }
        if (recorder_ > 0) {
            ::waitpid(recorder_, nullptr, 0);
        }
    }
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Records the null output's monitor; parec hands its samples on every 2 ms.
    bool start()
    {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            return false;
        }
        recorder_ = ::fork();
        if (recorder_ == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::execlp("parec", "parec", "-d", "null.monitor", "--raw", "--format=s16le",
                     "--channels=1", "--rate=48000", "--latency-msec=2", nullptr);
            ::_exit(127);
        }
        ::close(ends[1]);
        if (recorder_ < 0) {
            ::close(ends[0]);
            return false;
        }
        pipe_ = ::fdopen(ends[0], "r");
        if (pipe_ == nullptr) {
            ::close(ends[0]);
            return false;
        }
        reader_ = std::thread([this] {
            readerTask_ = static_cast<long>(::gettid());
            std::array<char, 192> bytes{};
            std::size_t got = 0;
            while ((got = std::fread(bytes.data(), 1, bytes.size(), pipe_)) > 0) {
                take(bytes.data(), got / 2);
            }
        });
        return true;
    }

    [[nodiscard]] std::size_t count()
    {
        const std::lock_guard lock(mutex_);
        return samples_.size();
    }

    // The first loud sample after `from`, and the pitch of the 100 ms that follow it.
    struct Heard {
        double delayMs = -1;
        double hertz = 0;
    };
    Heard after(Clock::time_point from)
    {
        const std::lock_guard lock(mutex_);
        Heard heard;
        std::size_t onset = samples_.size();
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            if (times_[i] >= from && std::abs(samples_[i]) > 32) {
                onset = i;
                break;
            }
        }
        if (onset == samples_.size()) {
            return heard;
        }
        heard.delayMs = std::chrono::duration<double, std::milli>(times_[onset] - from).count();
        const std::size_t end = std::min(samples_.size(), onset + rate / 10);
        int crossings = 0;
        for (std::size_t i = onset + 1; i < end; ++i) {
            crossings += (samples_[i - 1] < 0) != (samples_[i] < 0) ? 1 : 0;
        }
        heard.hertz = crossings / 2.0 / (static_cast<double>(end - onset) / rate);
        return heard;
    }

  private:
    void take(const char* bytes, std::size_t count)
    {
        const Clock::time_point now = Clock::now();
        const std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < count; ++i) {
            std::int16_t s = 0;
            std::memcpy(&s, bytes + 2 * i, 2);
            samples_.push_back(s);
            // The last sample of a read arrived now; those before it earlier, one by one.
            times_.push_back(now - std::chrono::microseconds((count - 1 - i) * 1'000'000 / rate));
        }
    }

  public:
    std::atomic<long> readerTask_ = 0;

  private:
    pid_t recorder_ = -1;
    std::FILE* pipe_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<Clock::time_point> times_;
};

void pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

struct Figures {
    std::vector<double> guiUs;
    std::vector<double> handUs;
    std::vector<double> startMs;
};

double median(std::vector<double> values)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: cues WORK_DIR [--brief] STEP...\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::vector<std::string> steps(argv + 2, argv + argc);
    const bool brief = std::find(steps.begin(), steps.end(), "--brief") != steps.end();
    quintor::SoundCues cues(QDir(QString::fromStdString(dir.string())));
    int failures = 0;

    // When each cue was handed to the audio server and from where, as the sound thread tells.
    // Sent from the audio library's thread: kept under a lock until the main thread reads it.
    std::mutex handedLock;
    Clock::time_point handedOverThere;
    QUrl handedSourceThere;
    QObject::connect(
        &cues, &quintor::SoundCues::started, &cues,
        [&](quintor::Cue, const QUrl& source) {
            const std::lock_guard lock(handedLock);
            handedOverThere = Clock::now();
            handedSourceThere = source;
        },
        Qt::DirectConnection);

    // Plays the cue, then says what was heard: the tone of the file (`hertz`), or else the
    // built-in clatter, which is no steady tone at all.
    const auto cue = [&](Listener& listener, const char* what, Figures* figures, double hertz) {
        {
            const std::lock_guard lock(handedLock);
            handedSourceThere.clear();
        }
        const Clock::time_point before = Clock::now();
        cues.play(quintor::Cue::Throw);
        const Clock::time_point after = Clock::now();
        pause(600);
        Clock::time_point handedOver;
        QUrl handedSource;
        {
            const std::lock_guard lock(handedLock);
            handedOver = handedOverThere;
            handedSource = handedSourceThere;
        }
        const Listener::Heard heard = listener.after(before);
        const double guiUs = std::chrono::duration<double, std::micro>(after - before).count();
        const auto near = [&heard](double tone) {
            return std::abs(heard.hertz - tone) < tone * 0.05;
        };
        const bool right =
            heard.delayMs >= 0 &&
            (hertz > 0 ? near(hertz) && handedSource.isLocalFile()
                       : !near(440.0) && !near(880.0) && handedSource.scheme() == "qrc");
        const double handUs =
            handedSource.isEmpty()
                ? -1
                : std::chrono::duration<double, std::micro>(handedOver - before).count();
        const QString from = handedSource.isEmpty()       ? QStringLiteral("nothing")
                             : handedSource.isLocalFile() ? QStringLiteral("the file")
                                                          : QStringLiteral("the built-in copy");
        std::printf("%-26s gui %6.1f us, handed over %7.1f us, heard after %6.1f ms, pitch %4.0f "
                    "Hz, from %s %s\n",
                    what, guiUs, handUs, heard.delayMs, heard.hertz, qPrintable(from),
                    right ? "ok" : "WRONG");
        std::fflush(stdout);
        failures += right ? 0 : 1;
        if (figures != nullptr && heard.delayMs >= 0) {
            figures->guiUs.push_back(guiUs);
            figures->handUs.push_back(handUs);
            figures->startMs.push_back(heard.delayMs);
        }
    };

    // The recorder hands over what it kept while it started up all at once: it is used once it
    // has settled into its steady pace.
    const auto listen = [](Listener& listener) {
        if (!listener.start()) {
            return false;
        }
        while (listener.count() < rate) {
            pause(10);
        }
        return true;
    };

    const auto files = [&](Listener& listener) {
        Figures absent;
        Figures present;
        const int repeats = brief ? 1 : 10;
        for (int i = 0; i < repeats; ++i) {
            cue(listener, "no file: built-in", &absent, 0);
        }
        quintor::testing::writeTone(dir / "throw.wav", 440.0);
        cue(listener, "file placed: 440 Hz", nullptr, 440.0);
        for (int i = 1; i < repeats; ++i) {
            cue(listener, "file unchanged: 440 Hz", &present, 440.0);
        }
        quintor::testing::writeTone(dir / "throw.wav", 880.0);
        cue(listener, "file written over: 880 Hz", &present, 880.0);
        std::ofstream(dir / "throw.wav", std::ios::trunc) << "RIFF....WAVEjunk";
        cue(listener, "file spoilt: built-in", nullptr, 0);
        // A head that promises samples the file does not hold: only reading it shows that.
        std::ofstream(dir / "throw.wav", std::ios::trunc) << quintor::testing::waveHead(1, 16, 64);
        cue(listener, "file cut short: built-in", nullptr, 0);
        std::filesystem::remove(dir / "throw.wav");
        cue(listener, "file removed: built-in", nullptr, 0);
        if (brief) {
            return;
        }
        // What the sound thread and the audio library's own threads do while the game idles,
        // the recorder's thread left out.
        const auto switches = [&listener] {
            long total = 0;
            for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
                if (task.path().filename() == std::to_string(listener.readerTask_.load())) {
                    continue; // the recorder's own
                }
                std::ifstream status(task.path() / "status");
                for (std::string line; std::getline(status, line);) {
                    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                        total += std::stol(line.substr(line.find(':') + 1));
                    }
                }
            }
            return total;
        };
        pause(1000);
        const long before = switches();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const long idle = switches() - before;
        for (const auto& [name, figures] : {std::pair{"absent", &absent}, {"present", &present}}) {
            std::printf("files %-7s: GUI thread median %.1f us, worst %.1f us (goal < 1000); "
                        "handed to the server median %.2f ms, worst %.2f ms (goal < 10); "
                        "heard median %.1f ms, worst %.1f ms\n",
                        name, median(figures->guiUs), worst(figures->guiUs),
                        median(figures->handUs) / 1000, worst(figures->handUs) / 1000,
                        median(figures->startMs), worst(figures->startMs));
        }
        std::printf("idle after the cues, 3 s: %ld voluntary context switches (goal 0)\n", idle);
    };

    const auto await = [&dir](const std::string& name) {
        std::printf("waiting for %s\n", name.c_str());
        std::fflush(stdout);
        while (!std::filesystem::exists(dir / name)) {
            pause(20);
        }
    };

    const auto stalled = [&](Listener& listener) {
        cue(listener, "before the stall: built-in", nullptr, 0);
        await("stopped");
        const Clock::time_point asked = Clock::now();
        for (const quintor::Cue each : quintor::allCues) {
            cues.play(each);
        }
        pause(400);
        await("resumed");
        pause(1500);
        const Listener::Heard late = listener.after(asked);
        std::printf("%-26s %s\n",
                    "asked while stopped:", late.delayMs < 0 ? "dropped ok" : "heard late WRONG");
        failures += late.delayMs < 0 ? 0 : 1;
        cue(listener, "after the stall: built-in", nullptr, 0);
    };

    for (const std::string& step : steps) {
        if (step == "quiet") {
            cues.prepare();
            for (const quintor::Cue each : quintor::allCues) {
                cues.play(each);
            }
            pause(500);
        } else if (step.rfind("await:", 0) == 0) {
            await(step.substr(6));
        } else if (step == "heard" || step == "files" || step == "stalled") {
            if (step == "files") {
                cues.prepare();
                pause(300);
            }
            Listener listener;
            if (!listen(listener)) {
                std::puts("cues: parec does not run");
                return 1;
            }
            if (step == "files") {
                files(listener);
            } else if (step == "stalled") {
                stalled(listener);
            } else {
                cue(listener, "one cue: built-in", nullptr, 0);
            }
        } else if (step != "--brief") {
            std::fprintf(stderr, "cues: no step '%s'\n", step.c_str());
            return 2;
        }
    }
    return failures == 0 ? 0 : 1;
}
