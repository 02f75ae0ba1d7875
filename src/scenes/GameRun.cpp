#include "GameRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppConfig.h"
#include "engine/Engine.h"
#include "model/GameDataManager.h"
#include "services/OwnFiles.h"
#include "services/Services.h"
#include "services/ServicesFactory.h"
#include "services/WebRequests.h"

namespace {

// The bytes of the bank file, read before anything else is (config.ini, say): when the file
// cannot be read, that is all the person is told.
QByteArray readBank(const QString& file)
{
    QString problem;
    std::optional<QByteArray> bytes;
    if (QFileInfo::exists(file)) {
        // Looked at before it is opened: opening a FIFO would wait for a writer.
        bytes = platform::readOwnFile(file, GameRun::kMaxBankFileBytes, &problem);
    } else {
        // A missing file is told as the system tells it.
        QFile missing(file);
        problem = missing.open(QIODevice::ReadOnly) ? QStringLiteral("no such file") : missing.errorString();
    }
    if (!bytes) throw GameRun::StartError(QStringLiteral("cannot read the question bank %1: %2").arg(file, problem).toStdString());
    return *bytes;
}

// A bank every game can draw from: it reads as a bank, and holds a question (without one,
// every word card would be blank).
void checkBank(const QString& file, const QByteArray& bytes)
{
    int questions = 0;
    try {
        questions = GameDataManager::CountQuestions(bytes);
    } catch (const QuestionBankError& e) {
        throw GameRun::StartError(QStringLiteral("cannot use the question bank %1: %2").arg(file, QString::fromUtf8(e.what())).toStdString());
    }
    if (questions == 0) throw GameRun::StartError(QStringLiteral("the question bank %1 holds no question").arg(file).toStdString());
}

} // namespace

GameRun::GameRun(engine::Clock& clock, QWidget* screen, platform::ServicesFactory& platform, GameOptions options)
    : options_(std::move(options)), platform_(platform), services_(platform.services())
{
    const QByteArray bank = options_.bankFile.isEmpty() ? QByteArray() : readBank(options_.bankFile);
    // One order of precedence: the build's defaults, then config.ini, then this launch's options.
    AppConfig& config = AppConfig::get();
    config.load(QDir(services_.dataDir).filePath(QStringLiteral("config.ini")));
    if (!options_.houseAdsBase.isEmpty()) {
        config.houseAdsLocalBase = options_.houseAdsBase.endsWith(QLatin1Char('/')) ? options_.houseAdsBase : options_.houseAdsBase + QLatin1Char('/');
        config.houseAdsUseProduction = false;
    }
    if (!options_.bankFile.isEmpty()) checkBank(options_.bankFile, bank);
    registerScenes();
    engine_ = std::make_unique<engine::Engine>(clock, services_, screen);
    // Web requests (house ads): a finished request wakes the frame loop so that the routine
    // waiting on it resumes at once.
    if (services_.web)
        QObject::connect(services_.web, &platform::WebRequests::finished, engine_.get(), [e = engine_.get()] { e->wake(); });
    if (!options_.bankFile.isEmpty()) engine_->overrideText(GameDataManager::QuestionAsset, bank);
    platform_.attach(*engine_);
}

GameRun::~GameRun()
{
    quit();
    platform_.detach();
    engine_.reset();
}

void GameRun::start() { engine_->loadSceneNow(QStringLiteral("BootScene")); }

void GameRun::quit()
{
    // Leaves the engine allocated, so engine() stays valid until the destructor resets it.
    if (engine_) engine_->quit();
}
