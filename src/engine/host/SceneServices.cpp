#include "engine/host/SceneServices.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

SceneServices::SceneServices(const SceneServicesConfig& config, std::unique_ptr<IAudioDevice> audio)
    : m_Scene(std::make_unique<Scene>()) {
    m_Scene->GetScreen().SetSize(config.screenWidth, config.screenHeight);
    m_Scene->GetApplication().SetHeadless(config.headless);
    m_Loop = std::make_unique<MainLoop>(*m_Scene);
    m_Messages = std::make_unique<MessageQueue>(*m_Scene);
    m_Scene->SetService<MessageQueue>(m_Messages.get());
    m_Loop->AddHook(FramePhase::FrameStart, m_Messages.get());

    m_Bridge = std::make_unique<NativeBridge>();
    m_Scene->SetService<NativeBridge>(m_Bridge.get());
    // Each frame the bridge's answers come first, then the due asset completions.
    m_Assets = std::make_unique<AssetLoader>(config.assetsDir, m_Scene->GetTime());
    // Headless nothing draws pictures; a window decodes each one when it is first drawn.
    m_Assets->SetPictureMode(config.headless ? PictureMode::SizeOnly : PictureMode::DecodeOnUpload);
    m_Scene->SetService<AssetLoader>(m_Assets.get());
    m_Loop->AddHook(FramePhase::FrameStart, m_Assets.get());
    // Input last: the UI it feeds already sees what the messages and loads changed.
    m_Input = std::make_unique<Input>(*m_Scene);
    m_Scene->SetService<Input>(m_Input.get());
    m_Loop->AddHook(FramePhase::FrameStart, m_Input.get());
    m_UrlOpener = std::make_unique<UrlOpener>(config.urlMode);
    m_Scene->SetService<UrlOpener>(m_UrlOpener.get());
    if (!config.dataDir.empty()) {
        m_DataFolder = std::make_unique<DataFolder>(config.dataDir);
        if (FileResult made = m_DataFolder->Ensure(); !made) Log(LogLevel::Error, "host: " + made.error);
        m_Scene->SetService<DataFolder>(m_DataFolder.get());
    }
    if (audio == nullptr) audio = std::make_unique<NullAudioDevice>();
    m_Audio = std::make_unique<AudioSystem>(std::move(audio));
    m_Scene->SetService<AudioSystem>(m_Audio.get());
    m_Loop->AddHook(FramePhase::FrameStart, m_Audio.get());
    m_Scene->SetService<RenderSettings>(&m_RenderSettings);
    m_Tweens = std::make_unique<TweenManager>();
    m_Tweens->Install(*m_Scene, *m_Loop);
}

SceneServices::~SceneServices() {
    // The scene goes first: its destruction calls may still post to the queue, give
    // voices back to the audio system or kill tweens.
    m_Scene.reset();
    m_Loop.reset();
    m_Input.reset();
    m_Assets.reset();
    m_Bridge.reset();
    m_Messages.reset();
    m_Audio.reset();
    m_Tweens.reset();
}

void SceneServices::SetFocus(bool hasFocus) { m_Scene->NotifyApplicationFocus(hasFocus); }
void SceneServices::SetPaused(bool paused) { m_Scene->NotifyApplicationPause(paused); }

void SceneServices::Quit() {
    if (m_HasQuit) return;
    m_HasQuit = true;
    m_Scene->GetApplication().Quit();
    m_Scene->NotifyApplicationQuit();
}

}  // namespace engine
