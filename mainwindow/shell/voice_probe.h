#pragma once
// Whether the voices of the five speech engines are installed: a voice counts as installed when its
// token in the voice registry holds a non-empty value under the value name its engine is known by.
namespace voice_probe {

// Engines 1 to 5; any other number counts as installed.
bool installed(int engine);
bool any_installed();

}  // namespace voice_probe
