// The player's progress manager: holds the one save record for the whole run, changes it
// only through its operations (each broadcasting what screens must follow), and reads and
// writes the save file in the data folder.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Action.h"
#include "foundation/Singleton.h"
#include "progress/PlayerData.h"

namespace CarGame {

// The music player's looping-preview switches, which toggling the music setting drives.
// The music player installs them while it exists (and removes them with an empty value
// when it goes); until then toggling the setting changes the setting only.
struct PreviewLoopControl {
    Action<const std::string&> PauceLoop;
    Action<const std::string&> ResumeLoop;
};

// Entries handed out by pointer live in the record and stay valid until the next
// operation that adds to the same list.
class PlayerDataMgr : public SingletonData<PlayerDataMgr> {
public:
    // Largest save file read; anything larger is treated as damaged.
    static constexpr size_t kMaxSaveBytes = size_t{4} << 20;

    // --- Start-up and the save file ---

    // The app's private data folder; the save file is this folder + DATAFILENAME.
    void SetDataFolder(std::string folder) { m_DataFolder = std::move(folder); }
    const std::string& DataFolder() const { return m_DataFolder; }
    std::string SaveFilePath() const;
    std::string LastGoodFilePath() const;

    // Reads the save file of the data folder and hands its text to OnInit. When the save
    // is missing, unreadable (not a regular file, too large) or damaged (broken, of the
    // wrong shape, failing its checksum), the last good copy is loaded and put back in its
    // place; a damaged file is first kept aside (renamed "...corrupt-<time>.json"). Only
    // when there is no sound last good copy either does a new player start. Every
    // recovery step is logged.
    void LoadFromDataFolder();

    // Builds the record from a save text, or a new player's record from the empty text
    // (an unreadable text is logged and also starts a new player), then grants every car
    // in every colour; a car in use that the car table lacks gives way to the table's
    // first car (logged; the next save keeps the change). Keys of the text the record does
    // not know are kept for the saves.
    void OnInit(std::string_view content);

    // Writes the record over the save file, whole or not at all. The file being replaced
    // is kept first as the last good copy when it reads as a sound save; a last good copy
    // with more progress than it (ProgressBehind) is kept aside before being replaced, and
    // a file that cannot be read as a save is kept aside first, never overwritten. A failed
    // save is logged, keeps the record in memory and is said in LastSaveFailure; the next
    // save tries again. False when nothing was written.
    bool SaveData();
    // Why the last save failed, in words a player understands ("disk full"); empty when
    // it succeeded or none was tried.
    const std::string& LastSaveFailure() const { return m_LastSaveFailure; }

    bool PlayerDataIsEmpty() const { return !m_PlayerData.has_value(); }
    // The whole record, or none before start-up has loaded it.
    const PlayerData* GetPlayerData() const { return m_PlayerData ? &*m_PlayerData : nullptr; }

    // --- Read-only views of the record (0, false or absent while none is held) ---

    bool OpenVibrate() const { return Field(&PlayerData::OpenVibrate) == 1; }
    bool IsOpenSound() const { return Field(&PlayerData::OpenSound) == 1; }
    bool IsOpenEffectSound() const { return Field(&PlayerData::OpenEffectSound) == 1; }
    // How late the player hears the sound, in milliseconds (0 without a save).
    int AudioOffsetMs() const { return Field(&PlayerData::audioOffsetMs); }
    bool IsUserComment() const { return Field(&PlayerData::hasComment) == 1; }
    bool IsNewUser() const { return m_IsNewUser; }
    int CurPlayMusicId() const { return Field(&PlayerData::curPlayMusicId); }
    int Gold() const { return Field(&PlayerData::gold); }
    int TotalStarNum() const { return Field(&PlayerData::totalStarNum); }
    int TotalGameCounts() const { return Field(&PlayerData::totalGameCounts); }
    int CurCarId() const { return Field(&PlayerData::carId); }
    const std::optional<std::vector<PlayerStoreItemData>>& PlayerStoreItemDatas() const;
    const std::optional<std::vector<int>>& CollectMusicIds() const;
    int DeliveryMusicId() const { return Field(&PlayerData::deliveryMusicId); }
    int MileageCarId() const { return Field(&PlayerData::mileageCarId); }
    int MileageNum() const { return Field(&PlayerData::mileageNum); }
    int GetMileageNum() const { return Field(&PlayerData::getMileageNum); }
    int HasKeysNum() const { return Field(&PlayerData::hasKeysNum); }
    const std::optional<std::string>& LastLoginDay() const;
    int ShowInterNum() const { return Field(&PlayerData::showInterNum); }
    int ShowInterRewardMusicId() const { return Field(&PlayerData::showInterRewardMusicId); }
    int ShowInterGetRewardNum() const { return Field(&PlayerData::showInterGetRewardNum); }
    bool IsGuide() const { return m_PlayerData.has_value() && m_PlayerData->noviceGuide == 0; }

    // --- Songs ---

    const PlayerMusicData* GetMusicDataByID(int musicId) const;
    int GetUnlockMusicCount() const;
    // Replaces the entry with the same id in place, or appends data.
    void UnlockMusic(const PlayerMusicData& data);
    // Overwrites every field of the song's entry (made when missing) with the arguments.
    void UnlockMusic(int id, int unlockState, int musicStarNum, int musicMaxScoreNum, int dailyExperience);
    // Makes sure a song started from the list has an entry (not unlocked).
    void OnFreePlayExperience(int id);
    // Marks the song as played as the daily song, making its entry when missing.
    void OnDailyExperience(int id);
    // The end of a song: keeps the best stars and score; star gains go to the total.
    void OnChangeMusicData(int id, int starNum, int scoreNum);
    // Adds to the total, stopping at the int range's ends.
    void OnChangeTotalStarNum(int num);
    void OnChangePlayMusicId(int id);
    void OnChangeDailyMusicId();
    void OnChangeTotalGameCounts(int num);
    bool FindCollectSongById(int id) const;
    bool ContainsMusic(int musicId) const { return FindCollectSongById(musicId); }
    void OnChangeCollectMusic(int musicId, bool isRemove);

    // --- Cars and colours ---

    const PlayerStoreItemData* OnGetPlayerStoreItemDataByCarId(int carId) const;
    // The colour in use on the car, or -1 when the player has no such car.
    int GetCarUsedColor(int carId) const;
    void OnAddCarDataToPlayerData(int id);
    void OnChangeTheCarUsed(int id);
    void OnChangeCarUsedColor(int carId, int colorId);
    void OnAddCarDataWithAllColors(int carId);
    void OnGrantAllCars();

    // --- Gold, keys, mileage ---

    // Adds gold (negative spends it), stopping at the int range's ends.
    void OnGoldChange(int gold);
    void OnChangeHasKeysNum(int num);
    // Sets the audio offset, held within the range the save keeps.
    void OnChangeAudioOffsetMs(int ms);
    void OnChangeMileageNum(int num);
    void OnChangeMileageCarId();

    // --- Day and settings ---

    void OnChangeLastLoginDay(const std::string& str);
    void OnChangeShowInterGetRewardNum(int num);
    void OnChangeGuideState();
    void OnChangeHasComment();
    void OnSetVibrate();
    void OnSetEffectSound();
    void OnSetSound();
    // Installed by the music player; see PreviewLoopControl.
    void SetPreviewLoopControl(const PreviewLoopControl& control) { m_PreviewLoopControl = control; }

private:
    friend class SingletonData<PlayerDataMgr>;
    PlayerDataMgr() = default;

    int Field(int PlayerData::*field) const { return m_PlayerData ? (*m_PlayerData).*field : 0; }
    PlayerMusicData* FindMusic(int musicId);
    PlayerStoreItemData* FindCar(int carId);
    void BuildNewPlayer();
    void MendCarInUse();

    // Moves a file out of the way under a name saying what it is, logging why (`what`:
    // what is wrong with it, `reason`: the details); false when it could be moved nowhere.
    bool KeepAside(const std::string& path, std::string_view kind, std::string_view reason,
                   std::string_view what = "存档无法读取");
    // Before the sound save file replaces the last good copy: false (and logged) when it
    // must not, because the save file no longer reads as sound or a last good copy that
    // must be kept cannot be moved aside.
    bool MayReplaceLastGood(const std::string& savePath);
    // Records a failed save: the log line and the player's words.
    bool SaveFailed(std::string words, const std::string& logText);
    // The text of a sound save at path, or none (with the reason) when missing or damaged.
    std::optional<std::string> ReadSoundSave(const std::string& path, std::string& reason,
                                             bool& missing) const;

    std::optional<PlayerData> m_PlayerData;
    bool m_IsNewUser = true;
    std::string m_DataFolder;
    // The file at the save path is one we read cleanly or wrote ourselves, so a save may
    // keep it as the last good copy without reading it again.
    bool m_SaveFileIsSound = false;
    // Keys of the save text that this version does not know, written back on every save.
    nlohmann::json m_UnknownKeys = nlohmann::json::object();
    std::string m_LastSaveFailure;
    PreviewLoopControl m_PreviewLoopControl;
};

}  // namespace CarGame
