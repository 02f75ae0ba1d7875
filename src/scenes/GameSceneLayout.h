#pragma once
void registerGameScene();
