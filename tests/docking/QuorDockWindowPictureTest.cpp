// Pictures of a full main form (build/test-output/docking-full-*.png), made under Xvfb.
