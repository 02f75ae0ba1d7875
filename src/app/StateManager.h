/*
 * Declares the game's states and the manager that switches between them. States are registered
 * first and then entered through ChangeState, which calls OnLeave on the old object and OnEnter on
 * the new one; update calls OnUpdate on whichever is current.
 */
#pragma once
#include <map>
#include <memory>

#include "engine/SingletonComponent.h"

class BaseState {
public:
    virtual ~BaseState() = default;
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnLeave() {}
};

// This state and the three below have empty hooks, so entering one changes just what the manager
// reports as current.
class OpeningState : public BaseState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnLeave() override {}
};
class GameSettingsState : public BaseState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnLeave() override {}
};
class InGameState : public BaseState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnLeave() override {}
};
class EndingState : public BaseState {
public:
    void OnEnter() override {}
    void OnUpdate() override {}
    void OnLeave() override {}
};

// A small registry of named states with enter, per-frame and leave hooks.
class StateManager : public SingletonComponent<StateManager> {
    Q_OBJECT
public:
    enum class State : int32_t { Opening = 0, GameSettings = 1, InGame = 2, Ending = 3 };

    void Initialize();
    // Registering a state twice is a programming error (std::logic_error).
    void RegisterState(State state, std::shared_ptr<BaseState> stateObject);
    // Changing to an unregistered state is a programming error (std::logic_error).
    void ChangeState(State state);
    State GetCurrentState() const { return currentState; }
    void OnGameEnd();

    // The manager keeps ownership; do not hold the pointer across ChangeState or OnGameEnd.
    BaseState* CurrentStateObject() const { return currentStateObject.get(); }
    int RegisteredCount() const { return int(stateList.size()); }

protected:
    void update() override;

private:
    // InGame is also the value before the first ChangeState and after OnGameEnd, so it does not
    // prove that an InGame object was entered.
    State currentState = State::InGame;
    std::shared_ptr<BaseState> currentStateObject = std::make_shared<BaseState>();
    std::map<State, std::shared_ptr<BaseState>> stateList;
};
