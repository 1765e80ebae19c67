"""Turns the head toward the most confident detection, a few times over.

Against the simulator (started in another terminal with build/sim/tarsel-sim; give it
--detections FILE to choose what it sees):

    PYTHONPATH=build/tarsel_sdk_py python3 examples/follow_detection.py
"""
import math
import time

import tarsel_sdk_bindings as tarsel

ITERATIONS = 5
PERIOD_S = 0.2
# Stay inside the neck's range rather than asking for angles it cannot reach.
MAX_YAW = 1.0


def yaw_toward(detection):
    """Head yaw in radians toward a detection's position (x ahead, y to the left, in metres)."""
    x, y, _ = detection.position
    return max(-MAX_YAW, min(MAX_YAW, math.atan2(y, x)))


def main():
    robot = tarsel.TarselClient(startup_wait_sec=1.0)
    vision = tarsel.VisionClient(startup_wait_sec=1.0)
    robot.change_mode(tarsel.RobotMode.PREPARE)  # the head moves in PREPARE or WALKING
    vision.start_vision_service(enable_position=True, enable_color=False, enable_face_detection=False)
    try:
        for _ in range(ITERATIONS):
            # Objects without a 3-D position cannot be aimed at.
            seen = [d for d in vision.get_detection_object() if len(d.position) == 3]
            if not seen:
                print("nothing in view")
            else:
                best = max(seen, key=lambda d: d.conf)
                yaw = yaw_toward(best)
                robot.rotate_head(0.0, yaw)  # level pitch: only turn toward it
                print(f"{best.tag} ({best.conf:.2f}) at {best.position[0]:.1f} m: head yaw {yaw:+.2f} rad")
            time.sleep(PERIOD_S)
    finally:
        vision.stop_vision_service()
        robot.rotate_head(0.0, 0.0)


if __name__ == "__main__":
    main()
