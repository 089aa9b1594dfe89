#pragma once
// tevrin-cli run as a process by the tests: its status and both output streams.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// childSetUp, when given, runs in the child before the program starts (limits, say);
// workingDirectory, when given, is where it starts; a run longer than timeoutMs ends the test.
inline Result RunProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                         const std::function<void()> &childSetUp = {}, const QString &workingDirectory = {},
                         int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs))
        qFatal("tevrin-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline Result RunCli(const QStringList &arguments, const QByteArray &input = {},
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                     const std::function<void()> &childSetUp = {})
{
    return RunProgram(TEVRIN_CLI_PATH, arguments, input, environment, childSetUp);
}

// A catalog of the given rows, with every figure declared a number.
inline QByteArray CatalogPacket(const QByteArray &rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Type" fieldtype="string" WIDTH="100"/><FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>
<FIELD attrname="Ts" fieldtype="r8"/><FIELD attrname="Tf" fieldtype="r8"/><FIELD attrname="Ix" fieldtype="r8"/>
<FIELD attrname="Wx" fieldtype="r8"/><FIELD attrname="P" fieldtype="r8"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
)" + rows + "</ROWDATA></DATAPACKET>\n";
}
