#pragma once

// How long the interface's own movements take, so that everything that slides moves alike.
namespace OVMotion {
// A side column or the canvas's shelf sliding in or out.
constexpr int slideMilliseconds = 180;
}
