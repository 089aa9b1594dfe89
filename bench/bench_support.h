#pragma once
// What the benchmarks share: steel cases, an in-memory lookup, catalog files.

#include "form.h"
#include "profile.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace tevrin::bench {

// The window's defaults with a steel rafter of the type (index) and designation.
FormState SteelForm(int rafterType, const std::string &rafterMark, const std::string &lathMark);

// A lookup that answers from memory: the rafter record and the lathing mass.
ProfileLookup FixedLookup(const ProfileRecord &rafter, double lathMassKgPerM);

// The catalog caches a file only once its times are a few seconds old; waits
// until then, so that warm figures measure the cache and not a re-read.
void WaitUntilSettled(const QString &path);

// Writes bytes over path, giving the file a new identity (a cold read next).
void Rewrite(const QString &path, const QByteArray &bytes);

QByteArray ReadFile(const QString &path);

} // namespace tevrin::bench
