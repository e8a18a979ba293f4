/*
 * Lays out what stands along the road from object pools: the recycled segments, the ending pieces
 * with their boards, the stage and the lights. Awake fills the pools and OnInit places the first
 * segments for a level; after that, event handlers move or add pieces as the run goes on. Pieces
 * taken for the run become children of this object, which is how OnDestroyObj finds them again.
 * The furthest segment is kept in m_LastChunk, because both recycling and the join to the ending
 * are measured from it.
 */
#include "game/road/RoadCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/PoolSizing.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadLightEntity.h"
#include "game/road/ending/EndRoadBoards.h"
#include "game/road/ending/EndRoadEntity.h"
#include "game/road/ending/EndRoadLayout.h"
#include "game/road/ending/StageEntity.h"

namespace CarGame {

namespace {

// Where a road light starts (behind the car) and how long it is.
constexpr engine::Vector3 kLightStart{-60.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kLightScale{7.0f, 1.0f, 1.0f};
constexpr float kStageHeight = 1.2f;
// The stretch of the last segment allows for this much overlap with the ending road.
constexpr float kStretchSlack = 3.0f;

void LogRed(std::string_view text) {
    Tools::Debug(GlobalEnum::DebugColor::Red, text);
}

}  // namespace

// The pools have to be filled before the warm-up, which draws from them by template name.
void RoadCtrl::Awake() {
    for (const auto& road : m_RoadObjList) CreatePool(road, m_RoadCount);
    CreatePool(m_EndRoadObj, m_EndRoadCount + kSpareEndRoadPieces);
    CreatePool(m_EndRoadBroken, kBoardPoolSize);
    CreatePool(m_FxLightObj, kLightPoolSize);
    CreatePool(m_StageObj, kStagePoolSize);
    WarmUpPools();
}

void RoadCtrl::WarmUpPools() {
    // Everything a run takes out of the pools is taken out once here and put back, so the
    // lists it joins (this object's children, the event handler lists, the scene's start
    // queue, the property blocks) already have room when a run takes it again.
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr) return;
    // The lights' timer manager exists before the first light.
    (void)TimeMgr::Instance();
    // Pieces are held here until the last one is out. Putting them back one by one would never
    // have the full number out together, and the lists would not grow to the size a run needs.
    std::vector<engine::GameObject*> taken;
    auto takeAll = [&](const std::shared_ptr<const engine::Prefab>& prefab, int count) {
        if (!prefab) return;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* obj = pools->GetObjectFromPool(prefab->name);
            // A pool that runs dry ends the loop for its template; what was already taken still
            // goes back at the end.
            if (obj == nullptr) return;
            obj->GetTransform().SetParent(&GetTransform(), false);
            if (auto* piece = obj->GetComponent<EndRoadEntity>()) piece->PrepareBlock();
            if (auto* light = obj->GetComponent<RoadLightEntity>()) light->PrepareBlock();
            taken.push_back(obj);
        }
    };
    for (const auto& road : m_RoadObjList) takeAll(road, kWarmSegments);
    takeAll(m_EndRoadObj, m_EndRoadCount + kSpareEndRoadPieces);
    takeAll(m_EndRoadBroken, kBoardPoolSize);
    takeAll(m_FxLightObj, m_LightPoolSize);
    takeAll(m_StageObj, kStagePoolSize);
    for (engine::GameObject* obj : taken) pools->ReturnObjectToPool(obj);
}

// Grows the light pool to the largest number of lights the chart can have sweeping at the same
// time. It counts from the chart's rows, so the current score must be set before OnInit; with no
// chart, template or pool manager, the pool keeps its size.
void RoadCtrl::SizeLightPool() {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    const auto& chart = GameDataMgr::Instance()->CurPlayMusicScore();
    if (pools == nullptr || !m_FxLightObj || !chart) return;
    // How far and how fast a light sweeps, from a waiting one.
    float endPosX = 200.0f, speedOffset = 2.0f;
    // The sweep's reach and speed factor are read from a pooled light and the light is put
    // straight back. If none can be had, the values above stand in.
    if (engine::GameObject* probe = pools->GetObjectFromPool(m_FxLightObj->name)) {
        if (const auto* light = probe->GetComponent<RoadLightEntity>()) {
            endPosX = light->EndPosX;
            speedOffset = light->MoveSpeedOffset;
        }
        pools->ReturnObjectToPool(probe);
    }
    const float speed = GameDataMgr::Instance()->MoveSpeed() * speedOffset;
    // A speed of 0 or less has no finite sweep time and would spoil the division below.
    if (speed <= 0.0f) return;
    // A light goes up when its note is collected and sweeps until it passes endPosX.
    const int sweep = static_cast<int>(std::ceil((endPosX - kLightStart.x) / speed * 1000.0f));
    std::vector<PoolSizing::Span> spans;
    for (const MusicScore& row : *chart)
        if (row.b == 1 && row.t == static_cast<int>(GlobalEnum::NoteType::CommonNote))
            spans.push_back({row.st, row.st + sweep});
    const int need = PoolSizing::WithMargin(PoolSizing::MostAtOnce(spans));
    // The pool grows but does not shrink, so a level that needs fewer lights than an earlier one
    // stops here.
    if (spans.empty() || need <= m_LightPoolSize) return;
    // Asks for the difference alone, since the earlier lights are still in the pool.
    CreatePool(m_FxLightObj, need - m_LightPoolSize);
    m_LightPoolSize = need;
    // Warms up again so that the added lights and the longer lists get their room now and not in
    // the middle of a run.
    WarmUpPools();
}

void RoadCtrl::CreatePool(const std::shared_ptr<const engine::Prefab>& prefab, int count) {
    if (!prefab) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->CreatePool(*prefab, count);
}

void RoadCtrl::OnEnable() {
    EventManager::OnResetRoadNotify.AddEventHandler(
        Action<RoadEntity*>::Bind(this, &RoadCtrl::OnResetRoadNotify));
    EventManager::OnCreateEndingNotify.AddEventHandler(Action<>::Bind(this, &RoadCtrl::OnCreateEndingNotify));
    EventManager::OnCreateStageNotify.AddEventHandler(Action<>::Bind(this, &RoadCtrl::OnCreateStageNotify));
    EventManager::OnCreateRoadLightNotify.AddEventHandler(
        Action<>::Bind(this, &RoadCtrl::OnCreateRoadLightNotify));
}

// Each removal binds the same object and method as its counterpart in OnEnable, which is what
// identifies the handler to take out.
void RoadCtrl::OnDisable() {
    EventManager::OnResetRoadNotify.RemoveEventHandler(
        Action<RoadEntity*>::Bind(this, &RoadCtrl::OnResetRoadNotify));
    EventManager::OnCreateEndingNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadCtrl::OnCreateEndingNotify));
    EventManager::OnCreateStageNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadCtrl::OnCreateStageNotify));
    EventManager::OnCreateRoadLightNotify.RemoveEventHandler(
        Action<>::Bind(this, &RoadCtrl::OnCreateRoadLightNotify));
}

// Takes a piece and parents it here, or returns null when the pool is dry, so callers must check.
// The message for a dry pool is logged once per name until OnInit resets the count, which keeps a
// repeated event from flooding the log.
engine::GameObject* RoadCtrl::TakeFromPool(std::string_view name, std::string_view dryMessage) {
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    engine::GameObject* obj = pools != nullptr ? pools->GetObjectFromPool(name) : nullptr;
    if (obj == nullptr) {
        // Just the first m_DryPoolCount slots hold names from this level; later ones may be stale.
        // Once the slots are full, a further name is not remembered and gets logged each time.
        const auto said = m_DryPools.begin() + static_cast<std::ptrdiff_t>(m_DryPoolCount);
        if (std::find(m_DryPools.begin(), said, name) == said) {
            if (m_DryPoolCount < kDryPoolSlots) m_DryPools[m_DryPoolCount++] = name;
            Tools::Debug(GlobalEnum::DebugColor::Red, dryMessage, name);
        }
        return nullptr;
    }
    obj->GetTransform().SetParent(&GetTransform(), false);
    return obj;
}

// Places createCount pieces in a row along x, for segments and ending pieces alike. A dry pool
// ends the row early, leaving the pieces placed so far.
template <class T>
void RoadCtrl::OnCreateRoad(std::string_view roadName, int createCount, float localScaleX, float interval,
                            float rem, float startPosx, float startPosY) {
    for (int i = 0; i < createCount; ++i) {
        engine::GameObject* obj = TakeFromPool(roadName, "道路对象池已空，本次不放置：");
        if (obj == nullptr) return;
        engine::Transform& t = obj->GetTransform();
        const bool last = i == createCount - 1;
        // rem is a fraction of a piece added to the last one: 0.5 would make it 1.5 times as long,
        // 0 leaves it like the others.
        const float scale = last ? localScaleX * (1.0f + rem) : localScaleX;
        t.SetLocalScale({scale, 1.0f, 1.0f});
        // With interval 10 and start 5, the third piece (i = 2) lands at 25. The position is set
        // before the board is placed, because the board copies it.
        t.SetLocalPosition({static_cast<float>(i) * interval + startPosx, startPosY, 0.0f});
        T* entity = obj->GetComponent<T>();
        if (entity == nullptr) entity = obj->AddComponent<T>();
        entity->OnInit(nullptr);
        if constexpr (std::is_same_v<T, EndRoadEntity>) {
            const EndRoadLayout::Piece piece =
                EndRoadLayout::Describe(i, createCount, m_GradientIndex, m_EndRoadColorList);
            // An unstyled piece stays on the road but gets no colour, text or board.
            if (!piece.styled) continue;
            entity->OnSetColor(piece.color);
            if (piece.hasBoard) PlaceBoard(*obj, EndRoadLayout::View(piece.boardText));
            entity->OnSetText(EndRoadLayout::View(piece.text));
        } else {
            // Overwritten on each pass, so the loop ends with the furthest segment placed.
            m_LastChunk = obj;
        }
    }
}

// The template's body is in this source file, so these two instantiations are what code elsewhere
// can link against.
template void RoadCtrl::OnCreateRoad<RoadEntity>(std::string_view, int, float, float, float, float, float);
template void RoadCtrl::OnCreateRoad<EndRoadEntity>(std::string_view, int, float, float, float, float, float);

void RoadCtrl::PlaceBoard(const engine::GameObject& piece, std::string_view text) {
    if (!m_EndRoadBroken) return;
    engine::GameObject* board = TakeFromPool(m_EndRoadBroken->name, "木板对象池已空，本次不放置：");
    if (board == nullptr) return;
    // Copied in world space, so the board lands on the piece whatever the transform of their
    // parent.
    board->GetTransform().SetPosition(piece.GetTransform().GetPosition());
    EndRoadBoards::OnInit(*board);
    EndRoadBoards::OnSetText(*board, text);
}

void RoadCtrl::OnInit(const SceneTable& sceneTable) {
    m_SceneTable = sceneTable;
    m_PosOffset = 7.0f;
    m_DryPoolCount = 0;
    // Comes before any segment is placed, because a warm-up inside it borrows segments from the
    // same pools.
    SizeLightPool();
    m_RoadName = std::to_string(sceneTable.road_id);
    // The cast drops the fraction: a length of 105 with interval 10 gives 10 segments.
    const int count = static_cast<int>(m_LastPosX / m_RoadInterval);
    OnCreateRoad<RoadEntity>(m_RoadName, count, m_RoadLocalScaleX, m_RoadInterval, 0.0f, m_StartPosX, 0.0f);
    GameDataMgr::Instance()->OnChangeEndRoadLength(m_EndRoadInterval * static_cast<float>(m_EndRoadCount) -
                                                   m_PosOffset);
    // Measured from the latest row, like the ending's start. With interval 20, 10 pieces and
    // offset 7, the ending begins 7 past that row and the stage stands at 207, where the last
    // piece's stretch ends.
    m_StagePosOffset = m_PosOffset + m_EndRoadInterval * static_cast<float>(m_EndRoadCount);
}

// Moves a segment one interval beyond the current front and makes it the new front, so the next
// one lines up behind it without a gap. The spot comes from the front's present position, not from
// where the moved segment was.
void RoadCtrl::OnResetRoadNotify(RoadEntity* segment) {
    if (segment == nullptr) return;
    engine::Transform& t = segment->GetTransform();
    if (m_LastChunk != nullptr) {
        const engine::Vector3 front = m_LastChunk->GetTransform().GetLocalPosition();
        t.SetLocalPosition({front.x + m_RoadInterval, front.y, front.z});
    } else {
        // With no front known, the segment steps ahead from its own place.
        t.Translate({m_RoadInterval, 0.0f, 0.0f});
    }
    m_LastChunk = &segment->GetGameObject();
}

void RoadCtrl::OnCreateEndingNotify() {
    // From the latest row in time, where the spawner puts the ending's platforms.
    GameDataMgr* data = GameDataMgr::Instance();
    const float start = data->GetPosX(data->LatestRowTime()) + m_PosOffset;
    if (m_LastChunk != nullptr) {
        engine::Transform& last = m_LastChunk->GetTransform();
        const float lastX = last.GetLocalPosition().x;
        // Stretches the last segment when the ending starts more than one interval beyond it,
        // which would leave a hole. With lastX 100, start 130 and interval 17, 130 is past 117 and
        // f = 30 / 20 = 1.5. EndPosX takes the same factor, so it keeps pace with the longer
        // piece.
        if (start > lastX + m_RoadInterval) {
            const float f = (start - lastX) / (m_RoadInterval + kStretchSlack);
            engine::Vector3 scale = last.GetLocalScale();
            scale.x *= f;
            last.SetLocalScale(scale);
            if (auto* segment = m_LastChunk->GetComponent<RoadEntity>()) segment->EndPosX *= f;
        }
    }
    const int colours = static_cast<int>(m_EndRoadColorList.size());
    // Whole pieces per colour: 100 pieces over 9 colours give 11. An empty colour list gives 0 and
    // avoids dividing by zero.
    m_GradientIndex = colours > 0 ? m_EndRoadCount / colours : 0;
    if (!m_EndRoadObj) {
        LogRed("没有终点道路模板");
        return;
    }
    OnCreateRoad<EndRoadEntity>(m_EndRoadObj->name, m_EndRoadCount, 1.0f, m_EndRoadInterval, 0.0f, start,
                                0.0f);
}

// Needs OnInit to have run, since the stage offset is worked out there.
void RoadCtrl::OnCreateStageNotify() {
    if (!m_StageObj) {
        LogRed("没有舞台模板，不放置舞台");
        return;
    }
    engine::GameObject* stage = TakeFromPool(m_StageObj->name, "舞台对象池已空，本次不放置：");
    if (stage == nullptr) return;
    GameDataMgr* data = GameDataMgr::Instance();
    const float x = data->GetPosX(data->LatestRowTime()) + m_StagePosOffset;
    stage->GetTransform().SetLocalPosition({x, kStageHeight, 0.0f});
    if (auto* entity = stage->GetComponent<StageEntity>()) entity->OnInit(nullptr);
}

void RoadCtrl::OnCreateRoadLightNotify() {
    if (!m_FxLightObj) return;
    engine::GameObject* light = TakeFromPool(m_FxLightObj->name, "路灯对象池已空，本次不放置：");
    if (light == nullptr) return;
    // Scale and start are set anew each time, because a pooled light still has those of its last
    // sweep.
    light->GetTransform().SetLocalScale(kLightScale);
    light->GetTransform().SetLocalPosition(kLightStart);
    if (auto* entity = light->GetComponent<RoadLightEntity>()) entity->OnInit(nullptr);
}

// Puts the level's pieces back through their own DestroyObj, picked by the component they carry.
// Children that match none of the tests are left alone.
void RoadCtrl::OnDestroyObj(const Action<>& done) {
    // Copy: putting a piece away re-parents it under the pools.
    const std::vector<engine::Transform*> children = GetTransform().GetChildren();
    // Boards are told apart by name, as the last test. Without a board template the name is empty
    // and that test is skipped.
    const std::string_view boardName = m_EndRoadBroken ? std::string_view(m_EndRoadBroken->name) : "";
    for (engine::Transform* child : children) {
        engine::GameObject& obj = child->GetGameObject();
        if (auto* e = obj.GetComponent<RoadEntity>())
            e->DestroyObj();
        else if (auto* e = obj.GetComponent<EndRoadEntity>())
            e->DestroyObj();
        else if (auto* e = obj.GetComponent<RoadLightEntity>())
            e->DestroyObj();
        else if (auto* e = obj.GetComponent<StageEntity>())
            e->DestroyObj();
        else if (!boardName.empty() && obj.GetName() == boardName)
            EndRoadBoards::DestroyObj(obj);
    }
    // The segment it pointed to is back in the pool; keeping it would line up later segments with
    // a piece no longer on the road.
    m_LastChunk = nullptr;
    // Called last, so whoever waits on it finds the pieces put away and the front cleared.
    Tools::Notify(done);
}

}  // namespace CarGame
