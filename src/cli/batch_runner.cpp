#include "batch_runner.h"

#include "batch_input.h"
#include "cli_result.h"
#include "exit_codes.h"
#include "profile_catalog.h"
#include "standard_output.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tevrin::cli {

namespace {

// One line of a batch and what it gave.
struct BatchEntry {
    std::size_t number = 0;
    std::string text;
    bool tooLong = false;
    // A case that asks for a note, with its result: the note is written on the main thread.
    std::optional<std::pair<InputCase, CaseResult>> noteToWrite;
    std::string output; // its JSON result line; none for a blank line
    int status = 0;
};

void Answer(BatchEntry &entry, const CaseResult &result)
{
    entry.output = ResultJson(result, entry.number) + '\n';
    entry.status = ExitStatus(result);
}

// A line's case up to its result. A note is left to the main thread: it needs
// the Gui application, which the main thread sets up between blocks.
void RunLine(const Command &command, const QString &catalogPath, char separator, BatchEntry &entry)
{
    const auto refuse = [&entry](const std::string &why) {
        entry.output = ErrorJson(why, entry.number) + '\n';
        entry.status = kUsageStatus;
    };
    if (entry.tooLong) {
        refuse("line " + std::to_string(entry.number) + " is longer than 1 MB");
        return;
    }
    const QByteArray text = QByteArray::fromStdString(entry.text).trimmed();
    if (text.isEmpty())
        return;
    try {
        CaseOptions options = command.caseOptions;
        CaseOptions lineOptions = CaseOptionsOfJson(text);
        options.insert(options.end(), std::make_move_iterator(lineOptions.begin()),
                       std::make_move_iterator(lineOptions.end()));
        InputCase inputCase = BuildCase(options, catalogPath, separator);
        CaseResult result = RunCase(inputCase);
        if (inputCase.notePath)
            entry.noteToWrite.emplace(std::move(inputCase), std::move(result));
        else
            Answer(entry, result);
    } catch (const CaseError &e) {
        refuse(KeyErrorText(e));
    }
}

// Threads worth running so many lines on: a helper costs about as much to start,
// or to wake, as a few cases take to run.
std::size_t ThreadsFor(std::size_t lines)
{
    const std::size_t kMinLinesPerThread = 8;
    return std::min<std::size_t>(std::max(QThread::idealThreadCount(), 1),
                                 (lines + kMinLinesPerThread - 1) / kMinLinesPerThread);
}

// Helper threads kept for a whole batch. Each block's lines are run by some of
// them and this thread together; starting threads anew for every block, and
// warming their allocator, cost a tenth of the cases' own time.
class LineRunners {
public:
    LineRunners() = default;
    LineRunners(const LineRunners &) = delete;
    LineRunners &operator=(const LineRunners &) = delete;
    ~LineRunners()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_all();
        for (std::thread &helper : helpers)
            helper.join();
    }

    // Runs work on that many threads, this one among them, and waits for all.
    void Run(std::size_t threads, const std::function<void()> &work)
    {
        try {
            while (helpers.size() + 1 < threads)
                helpers.emplace_back([this] { Serve(); });
        } catch (const std::system_error &) {
            // No more threads to be had (a process limit, no memory for a stack): the ones there are do it all.
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            task = &work;
            unclaimed = std::min(helpers.size(), std::max<std::size_t>(threads, 1) - 1);
            running = unclaimed;
            ++round;
        }
        wake.notify_all();
        // The helpers are waited for even when this thread's share throws: they use the work and what it refers to.
        const struct AwaitHelpers {
            LineRunners &runners;
            ~AwaitHelpers()
            {
                std::unique_lock<std::mutex> lock(runners.mutex);
                runners.finished.wait(lock, [this] { return runners.running == 0; });
            }
        } awaitHelpers{*this};
        work();
    }

private:
    void Serve()
    {
        std::size_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return closing || round != seen; });
            if (closing)
                return;
            seen = round;
            if (unclaimed == 0)
                continue;
            --unclaimed;
            const std::function<void()> &work = *task;
            lock.unlock();
            work();
            lock.lock();
            if (--running == 0)
                finished.notify_one();
        }
    }

    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void()> *task = nullptr;
    std::size_t round = 0;     // Run calls so far
    std::size_t unclaimed = 0; // helpers this round still wants
    std::size_t running = 0;   // helpers of this round not yet done
    bool closing = false;
};

// Lines are answered in blocks, each run on every core; the results go out in
// the lines' order. A block ends at its size, or when the input makes us wait.
const std::size_t kBlockLines = 256;
const std::size_t kBlockBytes = 4 * BatchInput::kMaxLineBytes;
const std::size_t kClaimLines = 8;

} // namespace

int RunBatch(const Command &command, const QString &catalogPath, char separator, NoteWriter &notes)
{
    BatchInput in(*command.batchFile);
    const QString noteDir = command.noteDir.value_or(QStringLiteral("."));
    int status = 0;
    std::vector<BatchEntry> block;
    std::size_t blockBytes = 0;
    LineRunners runners;
    const auto answerBlock = [&] {
        std::atomic<std::size_t> next{0};
        runners.Run(ThreadsFor(block.size()), [&] {
            // The lines a thread runs read each catalog in the state their first
            // lookup found: the block was read before it runs, so a change made
            // before then is seen, and the file is checked once per block and
            // thread instead of once per line.
            const CatalogSnapshot oneState;
            // The lines copy the catalog's path many times. A copy of this thread's
            // own keeps them from contending with other threads for one shared count.
            const QString threadPath(catalogPath.constData(), catalogPath.size());
            // Lines are claimed a few at a time, so that neighbouring lines, whose
            // results share cache lines, mostly run on one thread.
            for (std::size_t first = next.fetch_add(kClaimLines); first < block.size();
                 first = next.fetch_add(kClaimLines))
                for (std::size_t i = first; i < std::min(first + kClaimLines, block.size()); ++i)
                    RunLine(command, threadPath, separator, block[i]);
        });
        for (BatchEntry &entry : block) {
            if (entry.noteToWrite) {
                auto &[inputCase, result] = *entry.noteToWrite;
                notes.WriteUnder(noteDir, entry.number, inputCase, result);
                Answer(entry, result);
            }
            Write(entry.output);
            status = std::max(status, entry.status);
        }
        block.clear();
        blockBytes = 0;
    };
    const auto beforeWait = [&answerBlock] {
        answerBlock();
        Flush();
    };
    for (std::size_t number = 1;; ++number) {
        BatchEntry entry;
        entry.number = number;
        const BatchInput::Line read = in.Next(entry.text, beforeWait);
        if (read == BatchInput::Line::End)
            break;
        entry.tooLong = read == BatchInput::Line::TooLong;
        blockBytes += entry.text.size();
        block.push_back(std::move(entry));
        if (block.size() == kBlockLines || blockBytes >= kBlockBytes)
            answerBlock();
    }
    answerBlock();
    Flush();
    return status;
}

} // namespace tevrin::cli
