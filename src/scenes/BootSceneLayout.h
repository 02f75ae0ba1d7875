/*
 * Declares the hook that makes the boot scene loadable by name.
 */
#pragma once
void registerBootScene();
