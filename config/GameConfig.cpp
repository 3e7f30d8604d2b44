/*
 * Keeps the parsed Config.xml in a shared pointer and looks each timing up in it on request.
 * Before Init has made a document, and after Free, the timings give their built-in defaults
 * without a log line. One process-wide instance sits in a slot that RenewConfig refills.
 */
#include "config/GameConfig.h"

#include <new>

#include "config/IntegerRule.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "shell/Log.h"

bool GameConfig::Init()
{
    try {
        const std::string path = GetAppFolder() + "/Config.xml";
        if (platform::GetEntryKind(path) != platform::EntryKind::File) {
            platform::MessageBox("Config.xml is not exist,please check it!", "Hint");
            return false;
        }
        // Dropped before the new one is made, so a failed construction leaves no document instead
        // of an earlier one.
        m_pXmlDoc.reset();
        try {
            m_pXmlDoc = std::make_shared<platform::XmlDocument>();
        } catch (const std::bad_alloc&) {
            WriteLog("Create XML COM error");
            return false;
        }
        // The document stays set even when loading fails, so later timing queries still go to it.
        return m_pXmlDoc->Load(path);
    } catch (...) {
        platform::MessageBox("Init config rror!", "Hint");
        return false;
    }
}

void GameConfig::Free()
{
    m_pXmlDoc.reset();
}

// The caller shares ownership, so a document handed out here outlives Free.
std::shared_ptr<platform::XmlDocument> GameConfig::GetDocument() const
{
    return m_pXmlDoc;
}

int32_t GameConfig::GetStepInterval() const
{
    return GetTiming("Config/StepInterval", 500, "GetStepInterval error");
}

int32_t GameConfig::GetBombInterval() const
{
    return GetTiming("Config/Bombs/BombInterval", 2500, "GetBombInterval error");
}

int32_t GameConfig::GetBombChangeInterval() const
{
    return GetTiming("Config/Bombs/BombChangeInterval", 2500, "GetBombChangeInterval error");
}

int32_t GameConfig::GetBombPowerInterval() const
{
    return GetTiming("Config/Bombs/BombPowerInterval", 200, "GetBombPowerInterval error");
}

int32_t GameConfig::GetTiming(const char* location, int32_t fallback, const char* errorLine) const
{
    if (!m_pXmlDoc)
        return fallback;
    try {
        const platform::XmlNode node = m_pXmlDoc->SelectSingleNode(location);
        if (!node) {
            WriteLog(errorLine);
            return fallback;
        }
        // Text that is no number, such as "abc", gives the fallback without a log line.
        return ReadIntegerOr(node.Text(), fallback);
    } catch (...) {
        return fallback;
    }
}

namespace {

std::unique_ptr<GameConfig>& ConfigSlot()
{
    static std::unique_ptr<GameConfig> config = std::make_unique<GameConfig>();
    return config;
}

}  // namespace

GameConfig& TheConfig()
{
    return *ConfigSlot();
}

void RenewConfig()
{
    // The old object is destroyed here, which ends every reference taken earlier from TheConfig().
    ConfigSlot() = std::make_unique<GameConfig>();
}
