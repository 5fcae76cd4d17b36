#pragma once
// The game as it starts, for the menu tests: a session in a fresh data folder (save and preference store),
// with the persistent objects of data/game.json and the MainMenu scene.
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"

namespace menus_testing {

class MenuSession {
public:
    explicit MenuSession(std::string scene = "MainMenu", int width = 1080, int height = 1920) {
        static int s_count = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("brimwald-menus-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(m_folder);
        engine::Log::SetPrinting(false);
        app::SessionOptions options;
        options.scene = std::move(scene);
        options.dataDir = m_folder;
        options.screenWidth = width;
        options.screenHeight = height;
        m_session = std::make_unique<app::GameSession>(options);
        m_session->Step();
    }
    ~MenuSession() {
        m_session.reset();
        engine::Log::SetPrinting(true);
        engine::Application::ResetQuit();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    MenuSession(const MenuSession&) = delete;
    MenuSession& operator=(const MenuSession&) = delete;

    app::GameSession& session() { return *m_session; }
    engine::World& world() { return m_session->world(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_session->Step();
    }
    template <typename T = engine::GameObject>
    T* Find(const std::string& id) {
        engine::GameObject* o = world().FindById(id);
        if constexpr (std::is_same_v<T, engine::GameObject>) return o;
        else return o ? o->GetComponent<T>() : nullptr;
    }
    void PressKey(const std::string& key) {
        engine::Input::FeedKeyDown(key);
        Step();
        engine::Input::FeedKeyUp(key);
        Step();
    }
    // Loads a scene now, as the game would over the next frames.
    void Load(const std::string& scene) {
        world().LoadSceneNow(scene);
        Step();
    }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<app::GameSession> m_session;
};

}  // namespace menus_testing
