/*
 * Moves the game between registered states and passes each frame to the current one.
 */
#include "StateManager.h"

#include <stdexcept>

void StateManager::Initialize() { currentStateObject = std::make_shared<BaseState>(); }

void StateManager::RegisterState(State state, std::shared_ptr<BaseState> stateObject)
{
    if (!stateList.emplace(state, std::move(stateObject)).second)
        throw std::logic_error("state already registered: " + std::to_string(int(state)));
}

// The lookup comes first, so a throw leaves the old state in place. currentState is set before the
// hooks run, so OnLeave already sees the new value.
void StateManager::ChangeState(State state)
{
    auto it = stateList.find(state);
    if (it == stateList.end()) throw std::logic_error("state not registered: " + std::to_string(int(state)));
    currentState = state;
    if (currentStateObject) currentStateObject->OnLeave();
    currentStateObject = it->second;
    currentStateObject->OnEnter();
}

// Forgets the states without calling OnLeave, after which they can be registered anew.
void StateManager::OnGameEnd()
{
    currentState = State::InGame;
    currentStateObject = std::make_shared<BaseState>();
    stateList.clear();
}

void StateManager::update()
{
    if (currentStateObject) currentStateObject->OnUpdate();
}
