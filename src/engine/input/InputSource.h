// Something that produces input events once per frame, just before Input applies them:
// the scripted timeline of headless runs and tests, or any source that needs to know
// which frame it is. A window that pumps its own events may instead call Input::Post
// directly as it pumps; both land in the same queue.
#pragma once

namespace engine {

class Input;

// The frame about to start, as a source sees it.
struct InputFrame {
    long long frame = 0;  // the scene's frame count (0 for the first frame)
    double time = 0.0;    // seconds since start at the beginning of this frame
};

class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Posts (Input::Post) whatever is due for this frame. Main thread only.
    virtual void Poll(Input& input, const InputFrame& frame) = 0;
};

}  // namespace engine
