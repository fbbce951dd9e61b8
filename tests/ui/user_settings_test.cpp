// The settings file when it is no file: a FIFO, which would keep the
// program waiting for ever before its window shows, a folder, one that may
// not be read. The settings start at their defaults in memory, and the
// problem names the file.
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "ui/platform/user_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace orv::ui {
namespace {

using orv::testing::InChildProcess;
using orv::testing::TemporaryFolder;

// XDG_CONFIG_HOME pointed at a folder of the test's own while it lives.
class ConfigHome {
public:
    ConfigHome()
        : m_before(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.path().string()));
        std::filesystem::create_directory(m_folder.path() / "orv");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_before); }

    [[nodiscard]] std::filesystem::path File() const { return m_folder.path() / "orv" / "orv.ini"; }

private:
    QByteArray m_before;
    TemporaryFolder m_folder;
};

TEST(UserSettings, ASettingsFileThatIsNoFileGivesDefaultsAtOnceAndIsNamed)
{
    const struct {
        const char* kind;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "it is a FIFO, not a file"},
        {"folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const ConfigHome home;
        c.make(home.File());
        EXPECT_EQ(UserSettingsPath().toStdString(), home.File().string());
        // In a child that a stuck read cannot keep: it ends in 10 s at most.
        const int status = InChildProcess([] {
            ::alarm(10);
            UserSettings settings;
            if (settings.value(QStringLiteral("folders/open"), QStringLiteral("default"))
                != QStringLiteral("default"))
                return 1;
            settings.setValue(QStringLiteral("folders/open"), QStringLiteral("/x"));
            return settings.value(QStringLiteral("folders/open")) == QStringLiteral("/x") ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << c.kind;
        EXPECT_EQ(
            UserSettingsProblem(),
            QStringLiteral("The settings file %1 cannot be read or written (%2). The program "
                           "starts with its defaults and keeps no settings until it can.")
                .arg(QString::fromStdString(home.File().string()), QString::fromLatin1(c.reason)))
            << c.kind;
    }
}

TEST(UserSettings, AFileInAFolderThatCannotBeWrittenIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can become another user";
    const ConfigHome home;
    ASSERT_EQ(::chmod(home.File().parent_path().c_str(), 0555), 0);
    const int status = InChildProcess([] {
        if (::setgid(orv::testing::kNobody) != 0 || ::setuid(orv::testing::kNobody) != 0)
            return 2;
        return UserSettingsProblem().contains(QStringLiteral("(Permission denied)")) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(UserSettings, AnOrdinarySettingsFileIsNoProblem)
{
    const ConfigHome home;
    EXPECT_EQ(UserSettingsProblem(), QString());
    UserSettings().setValue(QStringLiteral("key"), 5);
    EXPECT_EQ(UserSettings().value(QStringLiteral("key")).toInt(), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(home.File()));
    EXPECT_EQ(UserSettingsProblem(), QString());
}

} // namespace
} // namespace orv::ui
