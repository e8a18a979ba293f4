/*
 * Keeps one player record in memory and moves it between there and a JSON save backed by a last
 * good copy. LoadFromDataFolder chooses the text to start from (the save, else the copy, else
 * empty) and OnInit turns it into the record, so the data folder must be set and the song and car
 * tables filled before that. Later operations alter memory alone; their changes reach the disk
 * when SaveData runs. m_SaveFileIsSound links loading and saving: it tells SaveData whether the
 * file on disk has been accepted as readable. Many operations end by broadcasting an event, and a
 * listener may call back in, so entry pointers should not be held across a broadcast.
 */
#include "progress/PlayerDataMgr.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/host/FileSystem.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GlobalEnum.h"
#include "foundation/PathConfig.h"
#include "foundation/Saturating.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataJson.h"

namespace CarGame {

namespace {

void LogRed(const std::string& text) {
    Tools::Debug(GlobalEnum::DebugColor::Red, text);
}
void LogYellow(const std::string& text) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, text);
}

// "/QuorrandGame.json" without its extension, the stem of the files kept beside it.
std::string SaveStem() {
    // A view is enough for trimming, since remove_suffix shortens the view and leaves the constant
    // alone; a name without the extension is used whole.
    std::string_view name = PathConfig::DATAFILENAME;
    const std::string_view ext = ".json";
    if (name.ends_with(ext)) name.remove_suffix(ext.size());
    return std::string(name);
}

// Local time as "yyyyMMdd-HHmmss": sorts by age and is safe in a file name.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 15 characters plus the terminator, so 32 bytes leave ample room.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Flips a setting stored as an int. Any value but 1 counts as off, as in the getters that test for
// 1: 1 gives 0, while 0 or a stray 7 gives 1.
int Toggled(int value) {
    return value == 1 ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up and the save file

std::string PlayerDataMgr::SaveFilePath() const {
    // No separator is inserted because the file name constant begins with its own slash; the
    // folder is therefore expected without a trailing one.
    return m_DataFolder + std::string(PathConfig::DATAFILENAME);
}

std::string PlayerDataMgr::LastGoodFilePath() const {
    return m_DataFolder + SaveStem() + ".last-good.json";
}

// Accepts a file when it can be read within the size limit and also parses as a player record. The
// parsed record is dropped and the text returned, so OnInit parses it again. On failure, missing
// tells an absent file, which leaves nothing to preserve, from a damaged one, which callers move
// aside before going on.
std::optional<std::string> PlayerDataMgr::ReadSoundSave(const std::string& path, std::string& reason,
                                                        bool& missing) const {
    missing = false;
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(path, kMaxSaveBytes);
    if (!read) {
        missing = read.missing;
        reason = read.error;
        return std::nullopt;
    }
    PlayerDataReadResult parsed = PlayerDataJson::FromJson(*read.content);
    if (!parsed.data) {
        reason = parsed.error;
        return std::nullopt;
    }
    // The content is moved out rather than copied, as a save may be up to kMaxSaveBytes long;
    // parsed is no longer needed by then.
    return std::move(read.content);
}

// Renames rather than copies, so success also frees the original path for a new file. On failure
// the file stays where it was, and the caller must treat that path as still occupied.
bool PlayerDataMgr::KeepAside(const std::string& path, std::string_view kind, std::string_view reason,
                              std::string_view what) {
    const std::string base = m_DataFolder + SaveStem() + std::string(kind) + "-" + TimeStamp();
    std::string target = base + ".json";
    // The time stamp has one-second resolution, so two files set aside within the same second
    // would share a name. The second gets "-2" before the extension, the next "-3", and no earlier
    // file is replaced.
    for (int n = 2; engine::FileSystem::FileExists(target); ++n)
        target = base + "-" + std::to_string(n) + ".json";
    engine::FileResult moved = engine::FileSystem::RenameFile(path, target);
    if (!moved) {
        Tools::Error("存档无法移开，保留原处且不会被覆盖: " + path + " (" + moved.error + ")");
        return false;
    }
    LogRed(std::string(what) + " (" + std::string(reason) + ")，已另存为 " + target);
    return true;
}

void PlayerDataMgr::LoadFromDataFolder() {
    // Cleared first so that a repeated load can't inherit the verdict on an earlier file; it turns
    // true again when the save reads well or the copy has been put in its place.
    m_SaveFileIsSound = false;
    if (m_DataFolder.empty()) {
        LogRed("未设置数据目录，按新玩家开始，存档无法保存");
        // The empty text is the signal for a new player, so the game still gets a usable record
        // although SaveData will refuse to write it.
        OnInit("");
        return;
    }
    const std::string savePath = SaveFilePath();
    std::string reason;
    bool missing = false;
    std::optional<std::string> text = ReadSoundSave(savePath, reason, missing);
    if (text) {
        m_SaveFileIsSound = true;
        OnInit(*text);
        return;
    }

    // A damaged save is kept for whoever wants to look at it, never overwritten.
    const bool saveOutOfTheWay = missing || KeepAside(savePath, ".corrupt", reason);

    // Missing or damaged, the save gives way to the last good copy: a save lost to a full
    // disk or a crash must not start the player over.
    std::string lastGoodReason;
    bool lastGoodMissing = false;
    const std::string lastGoodPath = LastGoodFilePath();
    std::optional<std::string> lastGood = ReadSoundSave(lastGoodPath, lastGoodReason, lastGoodMissing);
    if (!lastGood) {
        if (!lastGoodMissing) {
            Tools::Error("备份存档也无法读取 (" + lastGoodReason + ")，按新玩家开始");
            // The result is not needed here: a new player starts either way, and
            // MayReplaceLastGood examines the copy again before a later save replaces it.
            KeepAside(lastGoodPath, ".last-good.corrupt", lastGoodReason);
        } else if (!missing) {
            // Logged only when a damaged save was found without a copy. With both files absent
            // this is an ordinary first run and nothing is reported.
            LogRed("没有可用的备份存档，按新玩家开始");
        }
        OnInit("");
        return;
    }

    if (missing) LogYellow("存档不存在，但有备份存档");
    LogYellow("已从备份存档恢复: " + lastGoodPath);
    // Put the copy back in the save's place at once, so a run that ends before its first
    // save does not find the save missing next time.
    if (saveOutOfTheWay) {
        // Copying instead of renaming leaves the last good copy in place, so both paths hold the
        // same sound text afterwards.
        engine::FileResult restored = engine::FileSystem::CopyFile(lastGoodPath, savePath, kMaxSaveBytes);
        if (restored) {
            m_SaveFileIsSound = true;
        } else {
            // The record still loads from the copy below. The flag stays false, so the next
            // SaveData inspects whatever then lies at the save path.
            LogRed("备份存档无法复制回存档位置: " + restored.error);
        }
    }
    OnInit(*lastGood);
}

void PlayerDataMgr::OnInit(std::string_view content) {
    m_IsNewUser = content.empty();
    // Reset before parsing so that keys from a previously loaded text can't leak into the saves of
    // this one.
    m_UnknownKeys = nlohmann::json::object();
    if (!content.empty()) {
        PlayerDataReadResult parsed = PlayerDataJson::FromJson(content);
        if (parsed.data) {
            m_PlayerData = std::move(parsed.data);
            m_UnknownKeys = std::move(parsed.unknownKeys);
            // Out-of-range numbers don't reject the save; the parser has already adjusted them and
            // the notes are just logged.
            for (const std::string& note : parsed.clamped) LogYellow("存档数值超出范围: " + note);
        } else {
            LogRed("玩家数据解析失败 (" + parsed.error + ")，按新玩家开始");
            // Set back to true because the text wasn't empty, so that the step below replaces any
            // record left from an earlier load with a new player's.
            m_IsNewUser = true;
        }
    }
    if (m_IsNewUser) BuildNewPlayer();
    // Granting comes before mending: OnChangeTheCarUsed sets the colour through the car's entry,
    // and a car the player didn't own before has one only after the grant.
    OnGrantAllCars();
    MendCarInUse();
}

void PlayerDataMgr::MendCarInUse() {
    const std::optional<std::vector<CarTable>>& cars = StoreDataMgr::Instance()->CarTableList();
    // With no car table there is nothing to compare against or fall back to, so the saved car id
    // is kept as it is.
    if (!m_PlayerData || !cars || cars->empty()) return;
    const int carId = m_PlayerData->carId;
    if (std::any_of(cars->begin(), cars->end(), [carId](const CarTable& car) { return car.id == carId; }))
        return;
    LogRed("the save's car " + std::to_string(carId) + " is not in the car table: the first car " +
           std::to_string(cars->front().id) + " is used instead");
    // Going through the operation also switches the colour to the new car's default and notifies
    // listeners, which setting carId alone would not do.
    OnChangeTheCarUsed(cars->front().id);
}

void PlayerDataMgr::BuildNewPlayer() {
    // The record is in place before it is filled, because the daily and mileage picks
    // read the entries made so far.
    m_PlayerData = PlayerData::NewPlayerDefaults();
    PlayerData& d = *m_PlayerData;

    const MusicListDataMgr* music = MusicListDataMgr::Instance();
    if (music->AllMusicDatas().empty()) {
        LogRed("歌曲列表为空，新玩家没有当前歌曲");
    } else {
        d.curPlayMusicId = music->AllMusicDatas().front().id;
    }

    const StoreDataMgr* store = StoreDataMgr::Instance();
    if (!store->CarTableList() || store->CarTableList()->empty()) {
        LogRed("车辆表为空，新玩家没有车辆");
    } else {
        // The first row of the table is the starting car. Its id and default colour go into the
        // record's current choice, and the call below makes the matching owned entry.
        const CarTable& first = store->CarTableList()->front();
        d.carId = first.id;
        d.carColorId = first.defaul_color_id;
        OnAddCarDataToPlayerData(first.id);
    }

    // Each free song gets an entry with zero stars and score at once, because OnChangeMusicData
    // records results just for songs that already have one.
    for (const MusicData* song :
         music->GetMusicDataByUnlockType(static_cast<int>(GlobalEnum::MusicType::Free))) {
        UnlockMusic(song->id, static_cast<int>(GlobalEnum::MusicUnlockState::Free), 0, 0, 0);
    }

    OnChangeDailyMusicId();
    OnChangeMileageCarId();

    d.mileageNum = 0;
    d.getMileageNum = 0;
    OnChangeHasKeysNum(0);
    d.lastLoginDay = std::string();
}

// Returns false in every case so that SaveData can log, remember the player's words and leave in a
// single return statement.
bool PlayerDataMgr::SaveFailed(std::string words, const std::string& logText) {
    Tools::Error(logText);
    m_LastSaveFailure = std::move(words);
    return false;
}

// Both files are read afresh from disk, as either may have changed since the last save. True means
// the caller may copy the save over the last good copy; false leaves the copy alone, but does not
// by itself stop SaveData from writing the new save.
bool PlayerDataMgr::MayReplaceLastGood(const std::string& savePath) {
    std::string reason;
    bool missing = false;
    std::optional<std::string> saveText = ReadSoundSave(savePath, reason, missing);
    if (!saveText) {
        // Changed behind our back since it was read or written: kept, not made the copy.
        m_SaveFileIsSound = false;
        if (!missing) KeepAside(savePath, ".corrupt", reason);
        return false;
    }
    const std::string lastGoodPath = LastGoodFilePath();
    std::optional<std::string> lastGood = ReadSoundSave(lastGoodPath, reason, missing);
    if (!lastGood) {
        // Without a copy there is no progress to lose. A damaged one must first be moved aside,
        // and if that fails the answer is false.
        if (missing) return true;
        return KeepAside(lastGoodPath, ".last-good.corrupt", reason);
    }
    // Dereferencing both results without a check relies on ReadSoundSave having just parsed these
    // same texts successfully. An empty answer means the save is not behind the copy.
    const std::string behind = PlayerDataJson::FromJson(*saveText).data->ProgressBehind(
        *PlayerDataJson::FromJson(*lastGood).data);
    if (behind.empty()) return true;
    // The copy holds progress the save lacks: it is kept, whatever made the save smaller.
    if (KeepAside(lastGoodPath, ".corrupt", behind, "备份存档的进度多于要替换它的存档")) return true;
    LogRed("备份存档未更新: 无法保留进度更多的备份存档");
    return false;
}

// The order protects the old progress: first the existing file is judged, then it is kept as the
// last good copy, and last the new text replaces it. If the disk holds A and memory holds B, a
// normal save leaves A in the copy and B in the save.
bool PlayerDataMgr::SaveData() {
    if (!m_PlayerData) return false;
    if (m_DataFolder.empty()) return SaveFailed("no data folder was chosen", "未设置数据目录，存档未保存");
    engine::FileResult folder = engine::FileSystem::EnsureDirectory(m_DataFolder);
    if (!folder)
        return SaveFailed(engine::FileSystem::InWords(folder.errorNumber), "数据目录无法创建，存档未保存: " + folder.error);

    const std::string savePath = SaveFilePath();
    // On a first save there is no file to judge or keep, so the whole step is skipped and no copy
    // is made.
    if (engine::FileSystem::FileExists(savePath)) {
        if (!m_SaveFileIsSound) {
            // A file we have not read as sound (it appeared after start-up, or could not be
            // moved aside then): look at it before anything replaces it.
            std::string reason;
            bool missing = false;
            if (ReadSoundSave(savePath, reason, missing)) {
                m_SaveFileIsSound = true;
            } else if (!missing && !KeepAside(savePath, ".corrupt", reason)) {
                return SaveFailed("a damaged save file is in the way", "存档未保存: 无法保留现有的损坏存档");
            }
        }
        if (m_SaveFileIsSound && engine::FileSystem::FileExists(savePath) && MayReplaceLastGood(savePath)) {
            engine::FileResult kept =
                engine::FileSystem::CopyFile(savePath, LastGoodFilePath(), kMaxSaveBytes);
            // Failing to refresh the copy doesn't abort the save, since writing the current
            // progress matters more than the backup.
            if (!kept) LogYellow("备份存档未能更新: " + kept.error);
        }
    }

    // The unknown keys travel along with the record, so loading and saving a file doesn't drop
    // them.
    engine::FileResult written =
        engine::FileSystem::WriteFileAtomic(savePath, PlayerDataJson::ToJson(*m_PlayerData, m_UnknownKeys));
    if (!written)
        return SaveFailed(engine::FileSystem::InWords(written.errorNumber),
                          "存档写入失败，进度仍保留在内存中: " + written.error);
    // The file now comes from this record, so the next save needn't go through the check for
    // unfamiliar files. The old failure text is cleared as well, or screens would go on showing
    // it.
    m_SaveFileIsSound = true;
    m_LastSaveFailure.clear();
    return true;
}

// ---------------------------------------------------------------------------------------
// Read-only views

const std::optional<std::vector<PlayerStoreItemData>>& PlayerDataMgr::PlayerStoreItemDatas() const {
    // The getter returns a reference, so the empty answer needs an object that outlives the call.
    // A reference into the record itself should not be kept across another OnInit, which replaces
    // the record.
    static const std::optional<std::vector<PlayerStoreItemData>> kNone;
    return m_PlayerData ? m_PlayerData->storeItemDataList : kNone;
}

const std::optional<std::vector<int>>& PlayerDataMgr::CollectMusicIds() const {
    static const std::optional<std::vector<int>> kNone;
    return m_PlayerData ? m_PlayerData->collectMusicIds : kNone;
}

const std::optional<std::string>& PlayerDataMgr::LastLoginDay() const {
    static const std::optional<std::string> kNone;
    return m_PlayerData ? m_PlayerData->lastLoginDay : kNone;
}

// ---------------------------------------------------------------------------------------
// Songs

PlayerMusicData* PlayerDataMgr::FindMusic(int musicId) {
    // A linear search that returns the first match. The pointer refers into the vector, so a later
    // push_back may leave it dangling.
    if (!m_PlayerData || !m_PlayerData->musicDataList) return nullptr;
    for (PlayerMusicData& m : *m_PlayerData->musicDataList) {
        if (m.id == musicId) return &m;
    }
    return nullptr;
}

const PlayerMusicData* PlayerDataMgr::GetMusicDataByID(int musicId) const {
    // Casting away const is acceptable because FindMusic changes nothing, and the result is handed
    // out as const again.
    return const_cast<PlayerDataMgr*>(this)->FindMusic(musicId);
}

int PlayerDataMgr::GetUnlockMusicCount() const {
    if (!m_PlayerData || !m_PlayerData->musicDataList) return 0;
    // Counts all entries whatever their unlockState, including those OnFreePlayExperience and
    // OnDailyExperience create as NotUnlocked.
    return static_cast<int>(m_PlayerData->musicDataList->size());
}

void PlayerDataMgr::UnlockMusic(const PlayerMusicData& data) {
    if (!m_PlayerData) return;
    // A known id is overwritten in place, which keeps ids unique and the list order stable. Stars
    // and score are replaced too, so a caller that wants to keep the best results must pass them
    // in. totalStarNum is not adjusted.
    if (PlayerMusicData* existing = FindMusic(data.id)) {
        *existing = data;
        return;
    }
    if (!m_PlayerData->musicDataList) m_PlayerData->musicDataList.emplace();
    m_PlayerData->musicDataList->push_back(data);
}

void PlayerDataMgr::UnlockMusic(int id, int unlockState, int musicStarNum, int musicMaxScoreNum,
                                int dailyExperience) {
    PlayerMusicData data;
    data.id = id;
    data.unlockState = unlockState;
    data.musicStarNum = musicStarNum;
    data.musicMaxScoreNum = musicMaxScoreNum;
    data.dailyExperience = dailyExperience;
    UnlockMusic(data);
}

void PlayerDataMgr::OnFreePlayExperience(int id) {
    // An existing entry is left untouched; calling UnlockMusic here would reset its state, stars
    // and score.
    if (FindMusic(id) != nullptr) return;
    UnlockMusic(id, static_cast<int>(GlobalEnum::MusicUnlockState::NotUnlocked), 0, 0, 0);
}

void PlayerDataMgr::OnDailyExperience(int id) {
    if (PlayerMusicData* existing = FindMusic(id)) {
        // Only the daily mark changes, so a song already unlocked keeps its state and best
        // results.
        existing->dailyExperience = 1;
        return;
    }
    UnlockMusic(id, static_cast<int>(GlobalEnum::MusicUnlockState::NotUnlocked), 0, 0, 1);
}

void PlayerDataMgr::OnChangeMusicData(int id, int starNum, int scoreNum) {
    PlayerMusicData* entry = FindMusic(id);
    if (entry == nullptr) {
        LogRed("歌曲" + std::to_string(id) + "没有进度记录，本局成绩未记录");
        return;
    }
    // Only the improvement over the song's earlier best goes to the total: a best of 2 followed by
    // a run of 3 adds 1, and repeating 3 adds nothing. The gain must be worked out before the
    // entry is raised, or it would be zero.
    if (starNum > entry->musicStarNum) {
        OnChangeTotalStarNum(Saturating::Sub(starNum, entry->musicStarNum));
        // A star listener may have added entries and moved the list.
        entry = FindMusic(id);
        if (entry == nullptr) return;
    }
    // Stars and score are kept independently, so a run with fewer stars can still set a new best
    // score.
    entry->musicStarNum = std::max(entry->musicStarNum, starNum);
    entry->musicMaxScoreNum = std::max(entry->musicMaxScoreNum, scoreNum);
}

void PlayerDataMgr::OnChangeTotalStarNum(int num) {
    if (!m_PlayerData) return;
    // The new total is stored before the broadcast so that listeners reading TotalStarNum see it.
    m_PlayerData->totalStarNum = Saturating::Add(m_PlayerData->totalStarNum, num);
    EventManager::OnChangeTotalStarNumNotify.BroadCastEvent();
}

void PlayerDataMgr::OnChangePlayMusicId(int id) {
    if (!m_PlayerData) return;
    m_PlayerData->curPlayMusicId = id;
    EventManager::OnPlayMusicAudio.BroadCastEvent();
}

void PlayerDataMgr::OnChangeDailyMusicId() {
    if (!m_PlayerData) return;
    const MusicData* daily = MusicListDataMgr::Instance()->GetDeliveryRandomData();
    // When no song is offered, the previous daily song stays.
    if (daily != nullptr) m_PlayerData->deliveryMusicId = daily->id;
}

void PlayerDataMgr::OnChangeTotalGameCounts(int num) {
    if (!m_PlayerData) return;
    m_PlayerData->totalGameCounts = num;
}

bool PlayerDataMgr::FindCollectSongById(int id) const {
    const std::optional<std::vector<int>>& ids = CollectMusicIds();
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

void PlayerDataMgr::OnChangeCollectMusic(int musicId, bool isRemove) {
    if (!m_PlayerData) return;
    std::optional<std::vector<int>>& ids = m_PlayerData->collectMusicIds;
    // Removing an id that isn't in the list, or adding one that is, changes nothing. Removing the
    // last id leaves an empty list rather than an absent one.
    if (isRemove) {
        if (!ids) return;
        auto it = std::find(ids->begin(), ids->end(), musicId);
        if (it != ids->end()) ids->erase(it);
        return;
    }
    if (FindCollectSongById(musicId)) return;
    if (!ids) ids.emplace();
    ids->push_back(musicId);
}

// ---------------------------------------------------------------------------------------
// Cars and colours

PlayerStoreItemData* PlayerDataMgr::FindCar(int carId) {
    if (!m_PlayerData || !m_PlayerData->storeItemDataList) return nullptr;
    for (PlayerStoreItemData& car : *m_PlayerData->storeItemDataList) {
        if (car.id == carId) return &car;
    }
    return nullptr;
}

const PlayerStoreItemData* PlayerDataMgr::OnGetPlayerStoreItemDataByCarId(int carId) const {
    return const_cast<PlayerDataMgr*>(this)->FindCar(carId);
}

int PlayerDataMgr::GetCarUsedColor(int carId) const {
    const PlayerStoreItemData* car = OnGetPlayerStoreItemDataByCarId(carId);
    // The -1 sets a car the player doesn't have apart from a real colour id.
    return car != nullptr ? car->ColorUsedId : -1;
}

// Adds a car with just its default colour, taking both AdNum values from the tables' unlock_num,
// or 0 for a colour the table lacks. A car already owned or unknown to the table adds nothing, yet
// the event still goes out.
void PlayerDataMgr::OnAddCarDataToPlayerData(int id) {
    if (m_PlayerData && FindCar(id) == nullptr) {
        const StoreDataMgr* store = StoreDataMgr::Instance();
        if (const CarTable* car = store->GetCarTableById(id)) {
            const CarColorTable* color = store->GetColorTableById(car->defaul_color_id);
            PlayerCarColorData owned;
            owned.id = car->defaul_color_id;
            owned.AdNum = color != nullptr ? color->unlock_num : 0;
            PlayerStoreItemData entry;
            entry.id = id;
            entry.AdNum = car->unlock_num;
            entry.ColorUsedId = car->defaul_color_id;
            entry.ColorIdList = std::vector<PlayerCarColorData>{owned};
            if (!m_PlayerData->storeItemDataList) m_PlayerData->storeItemDataList.emplace();
            m_PlayerData->storeItemDataList->push_back(std::move(entry));
        }
    }
    EventManager::OnCarAdNumNotify.BroadCastEvent(id);
}

void PlayerDataMgr::OnChangeTheCarUsed(int id) {
    if (!m_PlayerData) return;
    m_PlayerData->carId = id;
    // Picking a car resets it to its default colour, dropping one chosen earlier. If the entry or
    // the table row is missing, carId still changes but the colours stay as they were.
    if (PlayerStoreItemData* entry = FindCar(id)) {
        if (const CarTable* car = StoreDataMgr::Instance()->GetCarTableById(id)) {
            entry->ColorUsedId = car->defaul_color_id;
            m_PlayerData->carColorId = car->defaul_color_id;
        }
    }
    EventManager::OnChangeTheCarUsedNotify.BroadCastEvent();
}

void PlayerDataMgr::OnChangeCarUsedColor(int carId, int colorId) {
    if (!m_PlayerData) return;
    // A car without an entry leaves the record unchanged, though listeners are still notified.
    if (PlayerStoreItemData* entry = FindCar(carId)) {
        entry->ColorUsedId = colorId;
        m_PlayerData->carColorId = colorId;
    }
    EventManager::OnChangeTheCarUsedNotify.BroadCastEvent();
}

// Completes the colours of an owned car, or adds the car with the full colour table. Running it
// again adds nothing, which lets OnInit call it on every load. It sends no event.
void PlayerDataMgr::OnAddCarDataWithAllColors(int carId) {
    if (!m_PlayerData) return;
    const StoreDataMgr* store = StoreDataMgr::Instance();
    const CarTable* car = store->GetCarTableById(carId);
    if (car == nullptr) return;
    const int defaultColorId = car->defaul_color_id;
    const CarColorTable* defaultColor = store->GetColorTableById(defaultColorId);
    auto colorEntry = [&](const CarColorTable& row) {
        PlayerCarColorData owned;
        owned.id = row.id;
        // The default colour carries the unlock_num of its table row, as in
        // OnAddCarDataToPlayerData; the other colours get 0.
        owned.AdNum = (row.id == defaultColorId && defaultColor != nullptr) ? defaultColor->unlock_num : 0;
        return owned;
    };
    // Stands in for an absent colour table, so the loops below simply run zero times and a new car
    // gets an empty colour list.
    static const std::vector<CarColorTable> kNoColors;
    const std::vector<CarColorTable>& colors = store->ColorTableList() ? *store->ColorTableList() : kNoColors;

    if (PlayerStoreItemData* entry = FindCar(carId)) {
        if (!entry->ColorIdList) entry->ColorIdList.emplace();
        std::vector<PlayerCarColorData>& owned = *entry->ColorIdList;
        // Missing colours are appended behind those present, whose AdNum is kept, as are the car's
        // own AdNum and colour in use. With table colours 1, 2, 3 and only 2 owned, the list
        // becomes 2, 1, 3.
        for (const CarColorTable& row : colors) {
            const bool has = std::any_of(owned.begin(), owned.end(),
                                         [&](const PlayerCarColorData& c) { return c.id == row.id; });
            if (!has) owned.push_back(colorEntry(row));
        }
        return;
    }

    PlayerStoreItemData entry;
    entry.id = carId;
    entry.AdNum = 0;
    entry.ColorUsedId = defaultColorId;
    entry.ColorIdList.emplace();
    for (const CarColorTable& row : colors) entry.ColorIdList->push_back(colorEntry(row));
    if (!m_PlayerData->storeItemDataList) m_PlayerData->storeItemDataList.emplace();
    m_PlayerData->storeItemDataList->push_back(std::move(entry));
}

void PlayerDataMgr::OnGrantAllCars() {
    const std::optional<std::vector<CarTable>>& cars = StoreDataMgr::Instance()->CarTableList();
    if (!cars) return;
    // The loop walks the store's table while the call changes the player's list, so growing that
    // list can't disturb the iteration.
    for (const CarTable& car : *cars) OnAddCarDataWithAllColors(car.id);
}

// ---------------------------------------------------------------------------------------
// Gold, keys, mileage

void PlayerDataMgr::OnGoldChange(int gold) {
    if (!m_PlayerData) return;
    // A balance at the top keeps what it has: it never wraps round to a debt.
    m_PlayerData->gold = Saturating::Add(m_PlayerData->gold, gold);
    EventManager::OnChangeGoldNotify.BroadCastEvent();
}

void PlayerDataMgr::OnChangeHasKeysNum(int num) {
    if (!m_PlayerData) return;
    // Sets the count instead of adding to it. Values outside 0 to MaxCollectKeysNum are pulled to
    // the nearer end before listeners are told.
    m_PlayerData->hasKeysNum = std::clamp(num, 0, GameConfig::MaxCollectKeysNum);
    EventManager::OnCollectKeysNotify.BroadCastEvent();
}

void PlayerDataMgr::OnChangeAudioOffsetMs(int ms) {
    if (!m_PlayerData) return;
    m_PlayerData->audioOffsetMs = std::clamp(ms, -GameConfig::MaxAudioOffsetMs, GameConfig::MaxAudioOffsetMs);
}

void PlayerDataMgr::OnChangeMileageNum(int num) {
    if (!m_PlayerData) return;
    // Replaces the mileage; a caller that wants to add must pass the new sum. Anything above
    // MaxMileage is cut to it.
    m_PlayerData->mileageNum = std::min(num, GameConfig::MaxMileage);
}

void PlayerDataMgr::OnChangeMileageCarId() {
    if (!m_PlayerData) return;
    // With no award car on offer, the earlier choice remains.
    if (const CarTable* car = StoreDataMgr::Instance()->GetMileageAwardCar())
        m_PlayerData->mileageCarId = car->id;
}

// ---------------------------------------------------------------------------------------
// Day and settings

void PlayerDataMgr::OnChangeLastLoginDay(const std::string& str) {
    if (!m_PlayerData) return;
    m_PlayerData->lastLoginDay = str;
}

void PlayerDataMgr::OnChangeShowInterGetRewardNum(int num) {
    if (!m_PlayerData) return;
    m_PlayerData->showInterGetRewardNum = num;
}

void PlayerDataMgr::OnChangeGuideState() {
    if (!m_PlayerData) return;
    // Moves one way, from 0 to 1, which ends IsGuide; a value other than 0 is left alone.
    if (m_PlayerData->noviceGuide == 0) m_PlayerData->noviceGuide = 1;
}

void PlayerDataMgr::OnChangeHasComment() {
    if (!m_PlayerData) return;
    m_PlayerData->hasComment = 1;
}

void PlayerDataMgr::OnSetVibrate() {
    if (!m_PlayerData) return;
    m_PlayerData->OpenVibrate = Toggled(m_PlayerData->OpenVibrate);
}

void PlayerDataMgr::OnSetEffectSound() {
    if (!m_PlayerData) return;
    m_PlayerData->OpenEffectSound = Toggled(m_PlayerData->OpenEffectSound);
}

void PlayerDataMgr::OnSetSound() {
    if (!m_PlayerData) return;
    // Read before the flip, because the loop must follow the state being left: on means pause, off
    // means resume.
    const bool wasOn = m_PlayerData->OpenSound == 1;
    m_PlayerData->OpenSound = Toggled(m_PlayerData->OpenSound);
    // Loops are addressed by the current song's id as text, so song 12 is "12".
    const std::string loopName = std::to_string(m_PlayerData->curPlayMusicId);
    if (wasOn) {
        m_PreviewLoopControl.PauceLoop(loopName);
    } else {
        m_PreviewLoopControl.ResumeLoop(loopName);
    }
}

}  // namespace CarGame
