// The holder of every enumeration the game shares. Enumerations nested in a class
// cannot be forward-declared, so this one header carries them all.
#pragma once

namespace CarGame {

class GlobalEnum {
public:
    // Colour tag of a debug log line.
    enum class DebugColor { Normal = 0, Red = 1, Yellow = 2, Green = 3 };

    // The prop kind of a chart row (`t`).
    enum class NoteType {
        CommonNote = 0,
        RedObstacles = 1,
        DivingPlatform = 2,
        Cup = 3,
        Gold = 4,
        RoadBreak = 5,
        OneChangeCar = 6,
        OneChangeCarColor = 7,
        SpeedUp = 8,
        SlowDown = 9,
        SpeedUpMultiply = 10,
        SlowDownDivide = 11,
        TwoChangeCar = 12,
        TwoChangeCarColor = 13,
        Keys = 14,
    };

    // A song's kind (`unlock_type` of the song record).
    enum class MusicType { Free = 0, Extra = 3, NeedUnLock = 4 };

    // How a song was unlocked; NotUnlocked (-1) marks a progress entry without unlock.
    enum class MusicUnlockState { NotUnlocked = -1, Free = 0, Gold = 1, Ad = 2, Daily = 3 };

    // The song categories of the home screen's tabs (names are the tab labels).
    // MyMusic: the songs of the player's own library.
    enum class MusicTitleType { All = 0, New = 1, Hard = 2, Expert = 3, Favorite = 4, MyMusic = 5 };

    // What a store entry sells.
    enum class StoreItemType { Car = 0, CarColor = 1 };

    // A car's skill (`skill_type` of the car record).
    enum class CarSkillType { None = 0, ScoreBonus = 1, CoinBonus = 2, SmashObstacles = 3 };

    // A car's level mark (`level` of the car record); the names are the mark pictures.
    enum class StoreItemLevel { A = 1, S = 2 };

    // Effect sound numbers; the clip of value N is "Audio/N".
    enum class EffectAudioType {
        CountDown = 1,
        Collect = 2,
        EndingSideslip = 3,
        EndingRibbon = 4,
        Click = 5,
        Win = 6,
        Lose = 7,
        Die = 8,
        ReviveCountDown = 9,
        ChangeColor = 10,
        Progress = 11,
        Gold = 12,
        ChangeSkin = 13,
        HomeAnim = 14,
        Note = 15,
        Boom = 16,
    };

    // The screen particle effects by kind.
    enum class EffectsType { MusicLoadingFx = 0, Home = 2, Energy = 3, UiClick = 5 };

    // Engine layers of panel roots: shown ("UI2D") and hidden ("DisUI").
    enum class CanvasType { UI2D = 0, DisUI = 1 };

    // Sorting layers.
    enum class EntityLayer { None = 0, Default = 1, Mask = 2, Effect = 3, UI = 4, TopUI = 5 };

    // The states of the playing screen.
    enum class PlayingPanelState {
        GuideReady = 0,
        Ready = 1,
        Game = 2,
        GamePause = 3,
        GameFail = 4,
        GameCountDown = 5,
        CloseToHome = 6,
        CloseToSettlement = 7,
        None = 8,
    };
};

}  // namespace CarGame
