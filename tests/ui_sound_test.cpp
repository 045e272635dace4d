// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mm_control.h"
#include "ui_window.h"

#include <QFile>
#include <fstream>

namespace quintor::testing {

namespace {

class SoundTest : public WindowTest {
  protected:
    [[nodiscard]] QDir soundDir() const { return QDir(QString::fromStdString(dir.string())); }
};

TEST_F(SoundTest, aCueFileInTheDirectoryIsPlayedInsteadOfTheBuiltInCopy)
{
    std::ofstream(dir / "throw.wav") << "RIFF";
    EXPECT_EQ(MMControl::source(soundDir(), QStringLiteral("throw.wav")),
              QUrl::fromLocalFile(QString::fromStdString((dir / "throw.wav").string())));
    EXPECT_EQ(MMControl::source(soundDir(), QStringLiteral("shake.wav")),
              QUrl(QStringLiteral("qrc:/sounds/shake.wav")));
    EXPECT_EQ(MMControl::source(soundDir(), QStringLiteral("scrib.wav")),
              QUrl(QStringLiteral("qrc:/sounds/scrib.wav")));
}

TEST_F(SoundTest, onlyTheThreeBareCueNamesAreSounds)
{
    std::filesystem::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "shake.wav") << "RIFF";
    std::ofstream(dir / "other.wav") << "RIFF";
    for (const char* name :
         {"sub/shake.wav", "../shake.wav", "/tmp/shake.wav", "other.wav", "SHAKE.WAV", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(MMControl::source(soundDir(), QString::fromLatin1(name)).isEmpty());
    }
}

TEST_F(SoundTest, theBuiltInCuesAreThere)
{
    for (const char* name : {":/sounds/shake.wav", ":/sounds/throw.wav", ":/sounds/scrib.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(name)));
    }
}

TEST_F(SoundTest, cuesNeverHoldTheGameUpLoadedOrNot)
{
    confirmPlayOptions();
    rollOnto({1, 2, 3, 4, 5});
    window->loadSounds();
    rollOnto({});
    click(QStringLiteral("die1"));
    rollOnto({6});
    click(QStringLiteral("Label7"));
    click(QStringLiteral("choice"));
    EXPECT_EQ(caption(QStringLiteral("choice")), QStringLiteral("20"));
    const MMControl& control = window->multimediaControl();
    EXPECT_EQ(control.fileName(), QStringLiteral("scrib.wav"));
    EXPECT_FALSE(control.wait());
}

} // namespace

} // namespace quintor::testing
