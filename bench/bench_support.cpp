#include "bench_support.h"

#include "profile_types.h"

#include <QFile>

#include <stdexcept>
#include <thread>

#include <sys/stat.h>
#include <time.h>

namespace tevrin::bench {

FormState SteelForm(int rafterType, const std::string &rafterMark, const std::string &lathMark)
{
    FormState form;
    form.woodenRafter = false;
    form.woodenLathing = false;
    form.rafterType = kProfileTypeNames[rafterType];
    form.rafterMark = rafterMark;
    form.lathType = kProfileTypeNames[kDefaultProfileType];
    form.lathMark = lathMark;
    return form;
}

ProfileLookup FixedLookup(const ProfileRecord &rafter, double lathMassKgPerM)
{
    return {[rafter](const std::string &, const std::string &) { return rafter; },
            [lathMassKgPerM](const std::string &, const std::string &) { return lathMassKgPerM; }};
}

void WaitUntilSettled(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw std::runtime_error("cannot stat " + path.toStdString());
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec - std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec) >= 3)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void Rewrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace tevrin::bench
