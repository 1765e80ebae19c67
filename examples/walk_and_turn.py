"""Walks a square: four times straight ahead, then a quarter turn on the spot.

Against the simulator (started in another terminal with build/sim/tarsel-sim):

    PYTHONPATH=build/tarsel_sdk_py python3 examples/walk_and_turn.py

move_robot sets a velocity that holds until the next call, so each leg is a timed command
followed by a stop. On the real robot, clear the floor first.
"""
import math
import time

import tarsel_sdk_bindings as tarsel

SIDE_M = 0.4
SPEED_M_S = 0.2
TURN_RAD_S = 0.8


def hold(robot, vx, vyaw, seconds):
    robot.move_robot(vx, 0.0, vyaw)
    time.sleep(seconds)
    # Stop between legs so a late wake-up cannot carry the walk into the turn.
    robot.move_robot(0.0, 0.0, 0.0)


def main():
    robot = tarsel.TarselClient(startup_wait_sec=1.0)
    # Walking is only accepted from WALKING mode; PREPARE first lets the robot stand up.
    robot.change_mode(tarsel.RobotMode.PREPARE)
    robot.change_mode(tarsel.RobotMode.WALKING)
    robot.reset_odometry()
    start = robot.get_frame_transform(tarsel.Frame.LEFT_FOOT, tarsel.Frame.BODY).position
    try:
        for side in range(1, 5):
            hold(robot, SPEED_M_S, 0.0, SIDE_M / SPEED_M_S)
            hold(robot, 0.0, TURN_RAD_S, (math.pi / 2) / TURN_RAD_S)
            # The feet stay where odometry was reset, so this is where the body has got to.
            p = robot.get_frame_transform(tarsel.Frame.LEFT_FOOT, tarsel.Frame.BODY).position
            print(f"side {side} done: {p.x - start.x:+.2f} m ahead, {p.y - start.y:+.2f} m left of the start")
    finally:
        robot.move_robot(0.0, 0.0, 0.0)
    robot.change_mode(tarsel.RobotMode.PREPARE)


if __name__ == "__main__":
    main()
